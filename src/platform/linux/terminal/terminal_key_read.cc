#include "platform/linux/terminal/terminal_key_read.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/linux/interrupted.h"
#include "platform/linux/process_state.h"
#include "platform/linux/terminal/terminal_late_report.h"
#include "platform/linux/terminal/terminal_modes.h"

namespace quillmar::linux_host {

void pause_for(std::chrono::milliseconds length) {
  const TerminationSignalsHeld held;
  const auto until = std::chrono::steady_clock::now() + length;
  while (!process_ending()) {
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const timespec wait{
        .tv_sec = static_cast<std::time_t>(seconds.count()),
        .tv_nsec = static_cast<long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count())};
    ::ppoll(nullptr, 0, &wait, held.while_waiting());
  }
}

void read_fresh_key() {
  const int terminal = run_terminal();
  if (terminal < 0) return;
  // While the run lasts these are its settings already; they are set here
  // as well for a run that found the terminal in other hands.
  const TerminalExchange exchange(terminal);
  if (!exchange.ready()) return;
  // Keys typed before now, during the pause included, do not count.
  ::tcflush(terminal, TCIFLUSH);
  const TerminationSignalsHeld held;
  while (!process_ending()) {
    pollfd key{.fd = terminal, .events = POLLIN, .revents = 0};
    const int ready = ::ppoll(&key, 1, nullptr, held.while_waiting());
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (key.revents & POLLIN) == 0) return;
    char c = 0;
    const ssize_t got = retry_on_interrupt([&] { return ::read(terminal, &c, 1); });
    // The terminal's late answer to the cursor question is no key.
    if (got == 1 && took_late_cursor_report(terminal, c)) continue;
    return;
  }
}

}  // namespace quillmar::linux_host
