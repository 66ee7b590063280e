#include "platform/posix/process_state.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <string_view>

#include "platform/posix/interrupted.h"

namespace quillmar::posix {
namespace {

// What the handlers below touch. Every handler uses only calls that are safe
// in a signal handler (write, tcsetattr, sigaction, sigprocmask, raise,
// _exit) and these plain or lock-free atomic values.

std::atomic<int> pending_termination{0};
std::atomic<unsigned> continued{0};
static_assert(std::atomic<int>::is_always_lock_free);

volatile std::sig_atomic_t taken_over = 0;
volatile std::sig_atomic_t terminal_changed = 0;
volatile std::sig_atomic_t fault_closing_started = 0;
int tty = -1;
termios found_settings{};
termios run_settings{};

Termination::Closing fault_closing = nullptr;
void* fault_closing_context = nullptr;

std::array<char, 256> screen_give_back{};
std::size_t screen_give_back_size = 0;

// Room for the fault handler and the closing it runs, also when the stack
// it came from is used up.
constexpr std::size_t fault_stack_size = 256 * 1024;
alignas(16) std::array<char, fault_stack_size> fault_stack;
stack_t found_stack{};

struct LowLevelFault {
  int signal;
  std::string_view code;
  std::string_view text;
};

// The host's faults as the reports know them. A stack that cannot grow and a
// bad address both come as SIGSEGV (or SIGBUS); the program makes no use of
// addresses of its own, so both are its stack. An instruction the processor
// lacks is the host's floating-point support failing to start.
constexpr std::array<LowLevelFault, 4> low_level_faults{{
    {SIGSEGV, "R6000", "- stack overflow"},
    {SIGBUS, "R6000", "- stack overflow"},
    {SIGILL, "R6002", "- floating point not loaded"},
    {SIGFPE, "R6003", "- integer divide by 0"},
}};

// The signals whose dispositions the run changes, in the order of `found`.
constexpr std::array<int, 11> run_signals{SIGINT,  SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP,
                                          SIGCONT, SIGSEGV, SIGBUS,  SIGILL,  SIGFPE};
std::array<struct sigaction, run_signals.size()> found_actions{};

void write_all(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t put = ::write(fd, bytes, count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes += put;
    count -= static_cast<std::size_t>(put);
  }
}

// One character at a time, as every report is written.
void write_direct(std::string_view text) {
  for (const char c : text) write_all(STDOUT_FILENO, &c, 1);
}

bool in_foreground() { return tty >= 0 && ::tcgetpgrp(tty) == ::getpgrp(); }

void apply_run_settings() {
  if (!in_foreground()) return;
  if (retry_on_interrupt([] { return ::tcsetattr(tty, TCSANOW, &run_settings); }) == 0) {
    terminal_changed = 1;
  }
}

// Also from the background, where a change of settings would stop the
// process unless SIGTTOU is held back.
void give_back_terminal() {
  if (!terminal_changed) return;
  sigset_t hold{};
  sigset_t previous{};
  sigemptyset(&hold);
  sigaddset(&hold, SIGTTOU);
  sigprocmask(SIG_BLOCK, &hold, &previous);
  retry_on_interrupt([] { return ::tcsetattr(tty, TCSANOW, &found_settings); });
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  terminal_changed = 0;
}

[[noreturn]] void raise_with_own_action(int signal) {
  struct sigaction own {};
  own.sa_handler = SIG_DFL;
  sigemptyset(&own.sa_mask);
  sigaction(signal, &own, nullptr);
  sigset_t set{};
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

void note_termination(int signal) { pending_termination.store(signal, std::memory_order_relaxed); }

void give_back_screen() {
  write_all(STDOUT_FILENO, screen_give_back.data(), screen_give_back_size);
}

void on_stop(int) {
  const int saved_errno = errno;
  give_back_screen();
  give_back_terminal();
  struct sigaction handler {};
  sigaction(SIGTSTP, nullptr, &handler);
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, nullptr);
  sigset_t set{};
  sigset_t previous{};
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, &previous);
  ::raise(SIGTSTP);  // the process stops here until it is continued
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  sigaction(SIGTSTP, &handler, nullptr);
  apply_run_settings();
  errno = saved_errno;
}

void on_continue(int) {
  const int saved_errno = errno;
  if (taken_over) apply_run_settings();
  continued.fetch_add(1, std::memory_order_relaxed);
  errno = saved_errno;
}

void on_fault(int signal) {
  const auto fault = std::ranges::find(low_level_faults, signal, &LowLevelFault::signal);
  // The program's closing comes first: it sends the console text still
  // gathered and gives the screen back with the cursor at the console's, so
  // the report follows everything written before the fault and stands where
  // the shell's next prompt does not overwrite it.
  if (fault_closing != nullptr && !fault_closing_started) {
    fault_closing_started = 1;
    fault_closing(fault_closing_context);
  } else {
    give_back_screen();
  }
  write_direct("\r\n");
  write_direct("run-time error ");
  write_direct(fault->code);
  write_direct("\r\n");
  write_direct(fault->text);
  write_direct("\r\n");
  give_back_terminal();
  ::_exit(255);
}

void install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

termios settings_for_the_run(termios settings) {
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  settings.c_iflag &= ~static_cast<tcflag_t>(BRKINT);
  settings.c_iflag |= IGNBRK;
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  return settings;
}

}  // namespace

void take_over_process_state() {
  if (taken_over) return;
  for (std::size_t i = 0; i < run_signals.size(); ++i) {
    sigaction(run_signals[i], nullptr, &found_actions[i]);
  }
  stack_t stack{};
  stack.ss_sp = fault_stack.data();
  stack.ss_size = fault_stack.size();
  sigaltstack(&stack, &found_stack);

  tty = retry_on_interrupt([] { return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); });
  if (tty >= 0 && ::tcgetattr(tty, &found_settings) != 0) {
    ::close(tty);
    tty = -1;
  }
  run_settings = settings_for_the_run(found_settings);

  install(SIGINT, SIG_IGN, 0);
  install(SIGQUIT, SIG_IGN, 0);
  install(SIGPIPE, SIG_IGN, 0);
  // No SA_RESTART: a wait for a key is cut short and the platform acts.
  install(SIGTERM, note_termination, 0);
  install(SIGHUP, note_termination, 0);
  install(SIGTSTP, on_stop, SA_RESTART);
  install(SIGCONT, on_continue, SA_RESTART);
  for (const LowLevelFault& fault : low_level_faults) {
    install(fault.signal, on_fault, SA_ONSTACK | SA_RESETHAND);
  }
  taken_over = 1;
  apply_run_settings();
}

void give_back_process_state() {
  if (taken_over) {
    taken_over = 0;
    give_back_terminal();
    for (std::size_t i = 0; i < run_signals.size(); ++i) {
      sigaction(run_signals[i], &found_actions[i], nullptr);
    }
    sigaltstack(&found_stack, nullptr);
    if (tty >= 0) ::close(tty);
    tty = -1;
  }
}

int termination_signal() { return pending_termination.load(std::memory_order_relaxed); }

unsigned continuations() { return continued.load(std::memory_order_relaxed); }

void SignalTermination::end() {
  const int signal = termination_signal();
  give_back_process_state();
  raise_with_own_action(signal != 0 ? signal : SIGTERM);
}

void SignalTermination::set_immediate_closing(Closing closing, void* context) {
  fault_closing = closing;
  fault_closing_context = context;
}

void set_screen_give_back_bytes(std::string_view bytes) {
  screen_give_back_size = 0;
  const std::size_t size = std::min(bytes.size(), screen_give_back.size());
  std::copy_n(bytes.begin(), size, screen_give_back.begin());
  screen_give_back_size = size;
}

}  // namespace quillmar::posix
