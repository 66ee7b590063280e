#include "platform/linux/terminal/terminal_late_report.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>

#include "platform/linux/interrupted.h"

namespace quillmar::linux_host {
namespace {

// How long the key wait waits for each byte after the first of a report:
// the terminal sends a report whole.
constexpr int next_byte_ms = 100;

// A cursor report, ESC [ row ; column R, byte by byte.
class ReportMatch {
 public:
  enum class Step { more, whole, differs };

  Step feed(char c) {
    switch (state_) {
      case State::escape:
        return advance(c == '\x1b', State::bracket);
      case State::bracket:
        return advance(c == '[', State::row);
      case State::row:
        if (c >= '0' && c <= '9') return advance(true, State::row_digits);
        return Step::differs;
      case State::row_digits:
        if (c == ';') return advance(true, State::column);
        return advance(c >= '0' && c <= '9', State::row_digits);
      case State::column:
        return advance(c >= '0' && c <= '9', State::column_digits);
      case State::column_digits:
        if (c == 'R') return Step::whole;
        return advance(c >= '0' && c <= '9', State::column_digits);
    }
    return Step::differs;
  }
  bool started() const { return state_ != State::escape; }

 private:
  enum class State { escape, bracket, row, row_digits, column, column_digits };
  Step advance(bool fits, State next) {
    if (!fits) return Step::differs;
    state_ = next;
    return Step::more;
  }
  State state_ = State::escape;
};

volatile std::sig_atomic_t expected = 0;
timespec deadline{};
// What came of the answer before the question gave up, replayed into each
// match. A report is short.
std::array<char, 32> start_bytes{};
std::size_t start_size = 0;

ReportMatch match_after_start() {
  ReportMatch match;
  for (std::size_t i = 0; i < start_size; ++i) match.feed(start_bytes[i]);
  return match;
}

// Milliseconds left until the deadline, 0 when it has passed.
int left_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long left =
      (deadline.tv_sec - now.tv_sec) * 1000LL + (deadline.tv_nsec - now.tv_nsec) / 1000000LL;
  return left > 0 ? static_cast<int>(left) : 0;
}

bool readable_within(int fd, int ms) {
  pollfd input{.fd = fd, .events = POLLIN, .revents = 0};
  return ::poll(&input, 1, ms) == 1 && (input.revents & POLLIN) != 0;
}

}  // namespace

void expect_late_cursor_report(std::chrono::steady_clock::time_point asked,
                               std::string_view start) {
  // The part of what came that may begin a report: from its last escape.
  const std::size_t escape = start.rfind('\x1b');
  start = escape == std::string_view::npos ? std::string_view() : start.substr(escape);
  ReportMatch match;
  for (const char c : start) {
    if (match.feed(c) != ReportMatch::Step::more) start = {};
  }
  start_size = std::min(start.size(), start_bytes.size());
  std::copy_n(start.begin(), start_size, start_bytes.begin());
  // The steady clock is the monotonic one, which a signal handler can read.
  const auto until = asked.time_since_epoch() + late_report_wait;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(until);
  deadline = {.tv_sec = static_cast<time_t>(seconds.count()),
              .tv_nsec = static_cast<long>(
                  std::chrono::duration_cast<std::chrono::nanoseconds>(until - seconds).count())};
  expected = 1;
}

bool took_late_cursor_report(int fd, char first) {
  if (!expected) return false;
  ReportMatch match = match_after_start();
  for (char c = first;;) {
    switch (match.feed(c)) {
      case ReportMatch::Step::whole:
        expected = 0;
        return true;
      case ReportMatch::Step::differs:
        return false;
      case ReportMatch::Step::more:
        break;
    }
    if (!readable_within(fd, next_byte_ms)) return false;
    if (retry_on_interrupt([&] { return ::read(fd, &c, 1); }) != 1) return false;
  }
}

void take_late_cursor_report(int fd) {
  if (!expected) return;
  const int saved_errno = errno;
  // The keys read before the answer, given back to the input after it.
  std::array<char, 256> keys{};
  std::size_t key_count = 0;
  ReportMatch match = match_after_start();
  std::array<char, 64> pending{};  // bytes that so far read as the answer
  std::size_t pending_count = 0;
  while (expected && key_count + pending_count < keys.size()) {
    const int left = left_ms();
    if (left == 0 || !readable_within(fd, left)) break;
    char c = 0;
    if (::read(fd, &c, 1) != 1) break;
    ReportMatch::Step step = match.feed(c);
    if (step == ReportMatch::Step::differs && match.started()) {
      // Not the answer: what looked like it was typed, and `c` may begin it.
      for (std::size_t i = 0; i < pending_count; ++i) keys[key_count++] = pending[i];
      pending_count = 0;
      match = ReportMatch();
      step = match.feed(c);
    }
    if (step == ReportMatch::Step::whole) {
      expected = 0;
    } else if (step == ReportMatch::Step::more) {
      if (pending_count < pending.size()) pending[pending_count++] = c;
    } else {
      keys[key_count++] = c;
    }
  }
  expected = 0;
  for (std::size_t i = 0; i < key_count; ++i) ::ioctl(fd, TIOCSTI, &keys[i]);
  errno = saved_errno;
}

}  // namespace quillmar::linux_host
