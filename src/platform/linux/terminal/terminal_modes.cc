#include "platform/linux/terminal/terminal_modes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstddef>

#include "platform/linux/interrupted.h"
#include "platform/linux/terminal/terminal_late_report.h"

namespace quillmar::linux_host {
namespace {

int terminal = -1;
bool looked_for_terminal = false;
termios found_settings{};
termios run_settings{};
// The take-over lasts; the run's settings are on the terminal.
volatile std::sig_atomic_t taken_over = 0;
volatile std::sig_atomic_t settings_changed = 0;

std::array<char, 256> screen_give_back{};
// How long a terminal that takes no output is waited for at a termination.
constexpr int give_back_wait_ms = 500;
volatile std::sig_atomic_t screen_give_back_size = 0;

int open_run_terminal() {
  const int controlling =
      retry_on_interrupt([] { return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); });
  if (controlling >= 0) return controlling;
  for (const int standard : {STDIN_FILENO, STDOUT_FILENO}) {
    if (::isatty(standard) != 1) continue;
    // Opened by its name, for reading and writing whatever the handle's
    // access is.
    std::array<char, 256> name{};
    if (::ttyname_r(standard, name.data(), name.size()) == 0) {
      const int fd =
          retry_on_interrupt([&] { return ::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC); });
      if (fd >= 0) return fd;
    }
    return ::fcntl(standard, F_DUPFD_CLOEXEC, 3);
  }
  return -1;
}

// The keys that interrupt and quit are plain keys to the run (the key wait
// takes them as any other); the key that stops a job still stops it, as
// the terminal had it.
termios settings_for_the_run(termios settings) {
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  settings.c_cc[VINTR] = _POSIX_VDISABLE;
  settings.c_cc[VQUIT] = _POSIX_VDISABLE;
  settings.c_iflag &= ~static_cast<tcflag_t>(BRKINT);
  settings.c_iflag |= IGNBRK;
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  return settings;
}

// A change of settings stops a process outside the foreground of its
// controlling terminal; any other terminal has no foreground for it.
bool may_change(int fd) {
  const pid_t foreground = ::tcgetpgrp(fd);
  return foreground == -1 || foreground == ::getpgrp();
}

int set_settings(int fd, const termios& settings) {
  return retry_on_interrupt([&] { return ::tcsetattr(fd, TCSANOW, &settings); });
}

}  // namespace

int run_terminal() {
  if (!looked_for_terminal) {
    looked_for_terminal = true;
    terminal = open_run_terminal();
  }
  return terminal;
}

void take_over_terminal() {
  const int fd = run_terminal();
  if (fd < 0 || taken_over || ::tcgetattr(fd, &found_settings) != 0) return;
  run_settings = settings_for_the_run(found_settings);
  taken_over = 1;
  set_up_terminal_again();
}

void set_up_terminal_again() {
  if (!taken_over || !may_change(terminal)) return;
  if (set_settings(terminal, run_settings) == 0) settings_changed = 1;
}

bool drawn_outside_the_foreground() {
  return taken_over && screen_give_back_size != 0 && !may_change(terminal);
}

// Also from the background, where the change would stop the process unless
// SIGTTOU is held back.
void put_found_settings_back() {
  if (!settings_changed) return;
  // Taken while the settings keep it from echoing.
  take_late_cursor_report(terminal);
  sigset_t hold{};
  sigset_t previous{};
  sigemptyset(&hold);
  sigaddset(&hold, SIGTTOU);
  sigprocmask(SIG_BLOCK, &hold, &previous);
  set_settings(terminal, found_settings);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  settings_changed = 0;
}

void make_room_for_give_back(int fd) {
  // Output the operator stopped is only resumed by a resume that follows a
  // stop of the program's own.
  ::tcflow(fd, TCOOFF);
  ::tcflow(fd, TCOON);
  // The terminal's reader (a terminal emulator, tmux, sshd) may take a
  // moment to drain what it was sent before; a moment is all it gets.
  pollfd output{.fd = fd, .events = POLLOUT, .revents = 0};
  if (::poll(&output, 1, give_back_wait_ms) == 1 && (output.revents & POLLOUT) != 0) return;
  ::tcflush(fd, TCOFLUSH);
}

void send_screen_give_back() {
  if (screen_give_back_size == 0) return;
  if (process_ending()) make_room_for_give_back(STDOUT_FILENO);
  write_all(STDOUT_FILENO, std::string_view(screen_give_back.data(),
                                            static_cast<std::size_t>(screen_give_back_size)));
}

void give_back_terminal() {
  send_screen_give_back();
  taken_over = 0;
  put_found_settings_back();
}

void set_screen_give_back(std::string_view bytes) {
  screen_give_back_size = 0;
  const std::size_t size = std::min(bytes.size(), screen_give_back.size());
  std::copy_n(bytes.begin(), size, screen_give_back.begin());
  screen_give_back_size = static_cast<std::sig_atomic_t>(size);
}

TerminalExchange::TerminalExchange(int fd) : fd_(fd) {
  if (::tcgetattr(fd, &saved_) != 0 || !may_change(fd)) return;
  ready_ = true;
  const termios wanted = settings_for_the_run(saved_);
  if (fd == terminal && settings_changed) return;
  restore_ = set_settings(fd, wanted) == 0;
  ready_ = restore_;
}

TerminalExchange::~TerminalExchange() {
  if (restore_) set_settings(fd_, saved_);
}

}  // namespace quillmar::linux_host
