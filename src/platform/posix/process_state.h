// What a run takes over from the host while it lasts, and the signals by
// which the host ends, stops or faults it.
//
// Signal dispositions and the terminal's settings belong to the whole
// process, so this state is the process's own and kept here once: it is
// the one place of the program that holds state of its own outside the
// objects built in main.
#pragma once

#include <string_view>

#include "platform/termination.h"

namespace quillmar::posix {

// While the run lasts:
// - the controlling terminal (/dev/tty, whatever the standard handles are)
//   does not echo keystrokes, edit lines or turn keys into signals, and a
//   break condition is ignored; its output processing stays as it was. The
//   settings found are saved first. A run in the background leaves the
//   terminal alone.
// - SIGINT and SIGQUIT are ignored, as is SIGPIPE: a reader of standard
//   output that has gone makes the write fail, which console text ignores.
// - SIGTERM and SIGHUP are only noted (`termination_signal`); the platform
//   acts on them at its next call.
// - SIGTSTP gives the terminal back before the process stops; SIGCONT sets
//   it up again.
// - SIGSEGV and SIGBUS (on an alternate stack, so that a stack overflow can
//   be reported), SIGFPE and SIGILL end the run with a low-level-fault
//   report and exit status 255.
void take_over_process_state();

// Puts back the terminal's settings and the signal dispositions found at the
// take-over. Safe to call twice, and without a take-over. A termination
// signal caught stays noted.
void give_back_process_state();

// The termination signal caught and not yet acted on, or 0. Cheap enough to
// ask at every platform call.
int termination_signal();

// How often the run was continued after a stop; the screen compares it at
// every refresh to set the terminal up again.
unsigned continuations();

// The termination as the signals tell it: requested by a SIGTERM or SIGHUP
// caught, ended by raising that signal again with its own action restored
// (so that the parent sees the process ended by it), and closed at once by a
// low-level fault, from its signal handler.
class SignalTermination final : public Termination {
 public:
  bool requested() override { return termination_signal() != 0; }
  [[noreturn]] void end() override;
  void set_immediate_closing(Closing closing, void* context) override;
};

// The bytes that give the terminal's screen back as the run found it
// (cursor shown, scrolling over the whole screen), for the ends that cannot
// go through the program's own steps: a stop and a fault, where only
// write(2) may be used. At most 256 bytes are kept; empty for none.
void set_screen_give_back_bytes(std::string_view bytes);

}  // namespace quillmar::posix
