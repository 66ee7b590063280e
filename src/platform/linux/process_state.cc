#include "platform/linux/process_state.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <string_view>

#include "platform/host/low_level_fault.h"
#include "platform/linux/interrupted.h"
#include "platform/linux/terminal/terminal_modes.h"

namespace quillmar::linux_host {
namespace {

// What the handlers below touch. The handlers use only these plain or
// lock-free atomic values and calls that are safe in a signal handler
// (write, read, poll, ioctl, clock_gettime, tcsetattr, tcflow, tcflush,
// sigaction, sigprocmask, alarm, raise, _exit).
//
// One step is the exception. A fault's handler runs the program's closing
// (`fault_closing`), which writes out the listing's buffer, sends the
// console text still gathered and closes the files through the program's own
// code. That code may allocate, or wait for a lock the fault interrupted
// while it was held. It runs all the same, since without it the blocks
// converted before the fault would be lost. An alarm bounds it
// (`fault_closing_seconds`), so that a closing stuck on such a lock, or in a
// write that never ends, cannot keep the run from ending: the fault's end
// then goes on without it.

// The termination signal caught and not yet acted on, or 0.
std::atomic<unsigned> pending_termination{0};
std::atomic<unsigned> set_ups_asked{0};
static_assert(std::atomic<unsigned>::is_always_lock_free);

volatile std::sig_atomic_t taken_over = 0;
// The low-level fault being handled (its signal), or 0.
volatile std::sig_atomic_t fault_signal = 0;
volatile std::sig_atomic_t fault_closing_started = 0;
Termination::Closing fault_closing = nullptr;
void* fault_closing_context = nullptr;

// Room for the fault handler and the closing it runs, also when the stack
// it came from is used up.
constexpr std::size_t fault_stack_size = 256 * 1024;
alignas(16) std::array<char, fault_stack_size> fault_stack;
stack_t found_stack{};

// How long a fault's closing may take before it is abandoned: ample for
// writing out one buffer and closing two files, short enough that a run
// ended by a fault does not seem to hang.
constexpr unsigned fault_closing_seconds = 2;

struct HostFault {
  int signal;
  LowLevelFault fault;
};

// The host's faults as the reports know them (low_level_fault.h).
constexpr std::array<HostFault, 4> low_level_faults{{
    {SIGSEGV, LowLevelFault::stack_overflow},
    {SIGBUS, LowLevelFault::stack_overflow},
    {SIGILL, LowLevelFault::floating_point_not_loaded},
    {SIGFPE, LowLevelFault::integer_divide_by_zero},
}};

constexpr std::array<int, 4> ignored_while_running{SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ};
constexpr std::array<int, 2> termination_signals{SIGTERM, SIGHUP};
// The signals whose default action ends the process and that the run does
// not handle otherwise.
constexpr std::array<int, 12> fatal_signals{SIGABRT,   SIGUSR1, SIGUSR2, SIGALRM,
                                            SIGVTALRM, SIGPROF, SIGXCPU, SIGSYS,
                                            SIGTRAP,   SIGPWR,  SIGIO,   SIGSTKFLT};

// Every signal whose disposition the run may change, with what it found.
constexpr std::array<int, 25> run_signals{
    SIGINT,  SIGQUIT, SIGPIPE, SIGXFSZ, SIGTERM, SIGHUP,  SIGTSTP,  SIGCONT, SIGWINCH,
    SIGSEGV, SIGBUS,  SIGILL,  SIGFPE,  SIGABRT, SIGUSR1, SIGUSR2,  SIGALRM, SIGVTALRM,
    SIGPROF, SIGXCPU, SIGSYS,  SIGTRAP, SIGPWR,  SIGIO,   SIGSTKFLT};
std::array<struct sigaction, run_signals.size()> found_actions{};

bool found_ignored(int signal) {
  for (std::size_t i = 0; i < run_signals.size(); ++i) {
    if (run_signals[i] == signal) return found_actions[i].sa_handler == SIG_IGN;
  }
  return false;
}

bool found_default(int signal) {
  for (std::size_t i = 0; i < run_signals.size(); ++i) {
    if (run_signals[i] == signal) return found_actions[i].sa_handler == SIG_DFL;
  }
  return false;
}

// In one write, as every report is written.
void write_direct(std::string_view text) { write_all(STDOUT_FILENO, text); }

void install(int signal, void (*handler)(int), int flags, const sigset_t& mask) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  action.sa_mask = mask;
  sigaction(signal, &action, nullptr);
}

void install(int signal, void (*handler)(int), int flags) {
  sigset_t none{};
  sigemptyset(&none);
  install(signal, handler, flags, none);
}

[[noreturn]] void raise_with_own_action(int signal) {
  install(signal, SIG_DFL, 0);
  sigset_t set{};
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

void note_termination(int signal) {
  pending_termination.store(static_cast<unsigned>(signal), std::memory_order_relaxed);
}

// Raises `signal` let through for the moment; a stop signal stops the
// process here until it is continued.
void raise_let_through(int signal) {
  sigset_t set{};
  sigset_t previous{};
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, &previous);
  ::raise(signal);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void on_stop(int) {
  const int saved_errno = errno;
  send_screen_give_back();
  put_found_settings_back();
  struct sigaction handler {};
  sigaction(SIGTSTP, nullptr, &handler);
  install(SIGTSTP, SIG_DFL, 0);
  raise_let_through(SIGTSTP);
  sigaction(SIGTSTP, &handler, nullptr);
  set_up_terminal_again();
  errno = saved_errno;
}

// Continued outside the foreground, a run that draws on the terminal stops
// again at once, as a full-screen program does, until it is continued in the
// foreground. It stops by the signal that stops a background job writing to
// its terminal, whose disposition the run leaves as it found it. A run whose
// output goes elsewhere goes on.
void on_continue(int) {
  const int saved_errno = errno;
  if (taken_over && fault_signal == 0) {
    if (drawn_outside_the_foreground()) raise_let_through(SIGTTOU);
    set_up_terminal_again();
  }
  set_ups_asked.fetch_add(1, std::memory_order_relaxed);
  errno = saved_errno;
}

// A terminal that changes its size puts its whole new screen back as the
// scroll region.
void on_resize(int) { set_ups_asked.fetch_add(1, std::memory_order_relaxed); }

// The screen and the settings back, the report of the first fault, 255.
[[noreturn]] void finish_fault() {
  give_back_terminal();
  const auto fault =
      std::ranges::find(low_level_faults, static_cast<int>(fault_signal), &HostFault::signal);
  if (fault != low_level_faults.end()) write_low_level_fault_report(fault->fault, write_direct);
  ::_exit(low_level_fault_status);
}

void on_fault_closing_timeout(int) { finish_fault(); }

// The terminal's settings come back first, so that nothing in the closing
// can leave it raw. Then the program's closing sends the console text still
// gathered and gives the screen back with the cursor at the console's, so
// that the report follows everything written before the fault and stands
// where the shell's next prompt does not overwrite it. A fault inside the
// closing comes back here (the handler does not hold its own signal back)
// and goes on with the end without it.
void on_fault(int signal) {
  if (fault_signal == 0) fault_signal = signal;
  put_found_settings_back();
  if (fault_closing != nullptr && !fault_closing_started) {
    fault_closing_started = 1;
    install(SIGALRM, on_fault_closing_timeout, 0);
    ::alarm(fault_closing_seconds);
    fault_closing(fault_closing_context);
    ::alarm(0);
  }
  finish_fault();
}

void on_fatal(int signal) {
  if (fault_signal != 0) finish_fault();
  give_back_terminal();
  raise_with_own_action(signal);
}

// While a fault is handled every other signal waits, a termination
// included (the fault's end goes on and reports it), but for the faults
// themselves and the closing's timer.
sigset_t fault_mask() {
  sigset_t mask{};
  sigfillset(&mask);
  for (const HostFault& fault : low_level_faults) sigdelset(&mask, fault.signal);
  sigdelset(&mask, SIGALRM);
  return mask;
}

}  // namespace

bool process_ending() {
  return pending_termination.load(std::memory_order_relaxed) != 0 || fault_signal != 0;
}

void take_over_process_state() {
  if (taken_over) return;
  for (std::size_t i = 0; i < run_signals.size(); ++i) {
    sigaction(run_signals[i], nullptr, &found_actions[i]);
  }
  stack_t stack{};
  stack.ss_sp = fault_stack.data();
  stack.ss_size = fault_stack.size();
  sigaltstack(&stack, &found_stack);

  for (const int signal : ignored_while_running) install(signal, SIG_IGN, 0);
  // No SA_RESTART: a wait is cut short and the platform acts.
  for (const int signal : termination_signals) {
    if (!found_ignored(signal)) install(signal, note_termination, 0);
  }
  if (!found_ignored(SIGTSTP)) install(SIGTSTP, on_stop, SA_RESTART);
  install(SIGCONT, on_continue, SA_RESTART);
  install(SIGWINCH, on_resize, SA_RESTART);
  for (const HostFault& fault : low_level_faults) {
    install(fault.signal, on_fault, SA_ONSTACK | SA_NODEFER, fault_mask());
  }
  for (const int signal : fatal_signals) {
    if (found_default(signal)) install(signal, on_fatal, SA_ONSTACK);
  }
  taken_over = 1;
  take_over_terminal();
}

void give_back_process_state() {
  if (fault_signal != 0) {
    give_back_terminal();
    return;
  }
  if (!taken_over) return;
  taken_over = 0;
  give_back_terminal();
  for (std::size_t i = 0; i < run_signals.size(); ++i) {
    sigaction(run_signals[i], &found_actions[i], nullptr);
  }
  sigaltstack(&found_stack, nullptr);
}

int termination_signal() {
  return static_cast<int>(pending_termination.load(std::memory_order_relaxed));
}

SignalTermination::SignalTermination() : Termination(pending_termination) {}

unsigned terminal_set_ups_asked() { return set_ups_asked.load(std::memory_order_relaxed); }

TerminationSignalsHeld::TerminationSignalsHeld() {
  sigset_t hold{};
  sigemptyset(&hold);
  for (const int signal : termination_signals) sigaddset(&hold, signal);
  sigprocmask(SIG_BLOCK, &hold, &previous_);
}

TerminationSignalsHeld::~TerminationSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void SignalTermination::end() {
  const int signal = termination_signal();
  give_back_process_state();
  raise_with_own_action(signal != 0 ? signal : SIGTERM);
}

void SignalTermination::set_immediate_closing(Closing closing, void* context) {
  fault_closing = closing;
  fault_closing_context = context;
}

}  // namespace quillmar::linux_host
