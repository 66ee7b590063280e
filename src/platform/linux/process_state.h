// What a run takes over from the host while it lasts, and the signals by
// which the host ends, stops or faults it.
//
// Signal dispositions belong to the whole process, so this state is the
// process's own and kept here once, beside the terminal's (terminal_modes.h):
// the places of the program that hold state of their own outside the objects
// built in main.
#pragma once

#include <signal.h>

#include "platform/termination.h"

namespace quillmar::linux_host {

// While the run lasts:
// - the run's terminal has the run's settings (terminal_modes.h);
// - SIGINT and SIGQUIT are ignored, as is SIGPIPE (a reader of standard
//   output that has gone makes the write fail, which console text ignores)
//   and SIGXFSZ (a write past the file size limit comes back short, as on a
//   full disk);
// - SIGTERM and SIGHUP are only noted (`termination_signal`); the platform
//   acts on them at its next call;
// - SIGTSTP (the terminal's stop key among them) gives the terminal back
//   before the process stops; SIGCONT sets it up again, or, for a run that
//   draws on the terminal continued outside its foreground, stops it again
//   until it is brought back (terminal_modes.h); SIGWINCH (a resize, which gives the terminal its
//   whole screen as scroll region) has the screen set it up again at its next refresh;
// - SIGSEGV and SIGBUS (on an alternate stack, so that a stack overflow can
//   be reported), SIGFPE and SIGILL end the run with a low-level-fault
//   report and exit status 255;
// - every other signal that ends a process (SIGABRT, SIGUSR1, SIGALRM,
//   SIGXCPU and the like; std::terminate ends in SIGABRT) gives the terminal
//   back, then ends it by that signal.
// A signal that the process found ignored stays ignored: a run under nohup
// keeps running after a hang-up.
void take_over_process_state();

// Gives back the terminal and the signal dispositions found at the
// take-over. Safe to call twice, and without a take-over. A termination
// signal caught stays noted. While a fault is handled only the terminal is
// given back: the fault's end needs its handlers.
void give_back_process_state();

// The termination signal caught and not yet acted on, or 0. Cheap enough to
// ask at every platform call.
int termination_signal();

// How often the terminal asked to be set up again (the run continued after a
// stop, the window resized); the screen compares it at every refresh.
unsigned terminal_set_ups_asked();

// Holds the termination signals back while it lasts, so that one that
// comes just before a wait is not lost: the wait lets them in itself
// (`while_waiting`, for ppoll), and is cut short by one.
class TerminationSignalsHeld {
 public:
  TerminationSignalsHeld();
  ~TerminationSignalsHeld();
  TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
  TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;
  const sigset_t* while_waiting() const { return &previous_; }

 private:
  sigset_t previous_{};
};

// The termination as the signals tell it: requested by a SIGTERM or SIGHUP
// caught, ended by raising that signal again with its own action restored
// (so that the parent sees the process ended by it), and closed at once by a
// low-level fault, from its signal handler.
class SignalTermination final : public Termination {
 public:
  SignalTermination();
  [[noreturn]] void end() override;
  void set_immediate_closing(Closing closing, void* context) override;
};

}  // namespace quillmar::linux_host
