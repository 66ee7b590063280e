// The one rule for host calls that a signal interrupts, and the one loop
// that writes a whole run of bytes.
//
// A call interrupted by a signal is made again, unless the process is
// ending (a termination caught and not yet acted on, or a low-level fault
// being handled): then the interruption is what lets the end go on, and
// nothing waits again. That holds for console output and waits. A file's
// own transfers (its reads, writes, cuts and measures) are made again
// whatever comes: the ending closes the channels with their bytes, and a
// write that a file system gave up on at a signal (FUSE, a network disk)
// would lose them.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace quillmar::linux_host {

// A termination or a fault is pending (process_state.h). Safe in a signal
// handler.
bool process_ending();

// The rule for a call that was made once and answered `result`: calls it
// again until it does not fail with EINTR, or the process is ending; returns
// its last result.
template <class Result, class Call>
Result retry_after(Result result, Call call) {
  while (result == -1 && errno == EINTR && !process_ending()) result = call();
  return result;
}

// Calls `call` under that rule.
template <class Call>
auto retry_on_interrupt(Call call) {
  return retry_after(call(), call);
}

// The rule for a file's transfer that was made once and answered `result`:
// calls it again until it does not fail with EINTR, ending or not.
template <class Result, class Call>
Result complete_after(Result result, Call call) {
  while (result == -1 && errno == EINTR) result = call();
  return result;
}

// Calls a file's transfer under that rule.
template <class Call>
auto complete_despite_interrupts(Call call) {
  return complete_after(call(), call);
}

// Writes `bytes` to `fd`, going on after a partial write, under the rule
// above; returns how many were written (fewer after a refusal). Once the
// process is ending, output never waits: each part goes out only when the
// descriptor takes it at once (at most PIPE_BUF bytes, which a pipe or a
// terminal that polls writable takes whole), and what does not fit is
// dropped. Safe in a signal handler; errno is kept.
std::size_t write_all(int fd, std::string_view bytes);

}  // namespace quillmar::linux_host
