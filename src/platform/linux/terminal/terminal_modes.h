// The run's terminal and every change of its settings.
//
// A terminal's settings belong to every process on it, not to one object of
// the program, and the signal handlers must give them back. So they are kept
// here once for the whole process: the descriptor, the settings found, the
// run's settings and the bytes that give the screen back. The functions
// marked so use only calls that are safe in a signal handler.
#pragma once

#include <termios.h>

#include <string_view>

namespace quillmar::linux_host {

// The run's terminal: the controlling terminal (/dev/tty), whatever the
// standard handles are; without one, the terminal that standard input is,
// else the one standard output is. Looked for at the first call and kept
// open for the life of the process; -1 when there is none.
int run_terminal();

// Saves the settings found on the run's terminal and sets the run's: no
// echo, no line editing, no key that interrupts or quits (the job's stop
// key stays as it was), a break ignored, reads that return each key as it
// comes; output processing stays as it was. From the background, where the change would stop the
// process, the settings wait for `set_up_terminal_again`.
void take_over_terminal();

// Sends the bytes that give the screen back (the screen keeps them up to
// date with `set_screen_give_back`), then puts the settings found back,
// also from the background. The take-over ends. Safe in a signal handler;
// safe to call twice and without a take-over.
void give_back_terminal();

// Puts the settings found back and keeps the take-over: for a stop, and as
// the first step of a fault's end. A late answer to the cursor question is
// taken out of the input first (terminal_late_report.h). Safe in a signal
// handler.
void put_found_settings_back();

// Sends the bytes that give the screen back, and nothing else. Safe in a
// signal handler.
void send_screen_give_back();

// Made before the bytes that give the screen back when the process is ending
// (terminated, when output never waits). A terminal that takes no output now
// (stopped with Ctrl-S, its buffer full) would drop them: its output is
// resumed and given half a second to flow; if nothing flows even then, what
// it holds is thrown away. Safe in a signal handler.
void make_room_for_give_back(int fd);

// Sets the run's settings again while the take-over lasts (after a stop,
// when a shell has put its own back). Safe in a signal handler.
void set_up_terminal_again();

// The run draws on the terminal, and it is not in the terminal's
// foreground (a shell's `bg` continued it there): drawing now would mix its
// screen into the shell's. Safe in a signal handler.
bool drawn_outside_the_foreground();

// What gives the terminal's screen back as the run found it (the whole
// screen as scroll region, the cursor shown), for the ends that cannot go
// through the program's own steps. At most 256 bytes are kept; empty for
// none.
void set_screen_give_back(std::string_view bytes);

// The run's settings on the terminal `fd` for one exchange with it (the
// cursor query, the key read); the settings before come back when it goes.
// Nothing changes and `ready` is false when `fd` is no terminal, or when the
// process is not in its foreground (the change would stop it). While the
// run's terminal is taken over its settings are the run's already.
class TerminalExchange {
 public:
  explicit TerminalExchange(int fd);
  ~TerminalExchange();
  TerminalExchange(const TerminalExchange&) = delete;
  TerminalExchange& operator=(const TerminalExchange&) = delete;
  bool ready() const { return ready_; }

 private:
  int fd_;
  termios saved_{};
  bool ready_ = false;
  bool restore_ = false;
};

}  // namespace quillmar::linux_host
