/*
 * Finds out the size of a terminal and the place of its cursor. Sizes come from the window-size
 * ioctl, with fallbacks when it gives nothing usable. The cursor's place is asked in a dialogue:
 * the terminal is switched to unechoed, unbuffered input, the request is sent, the answer is
 * collected up to a deadline, the settings are put back, and only then is the answer parsed. An
 * empty optional means that no valid report came.
 */
#include "platform/posix/terminal_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix/file_descriptor.h"
#include "platform/posix/interrupted.h"

namespace quillmar::posix {
namespace {

constexpr ScreenSize usual_size{};
// A report is short; what is longer is not one.
constexpr std::size_t longest_answer = 64;

std::optional<ScreenSize> window_size(int fd) {
  winsize size{};
  // Some terminals accept the call but report zeros, which means the size is unknown; such an
  // answer counts as a failure so that the callers' fallbacks apply.
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
  return ScreenSize{.rows = size.ws_row, .columns = size.ws_col};
}

FileDescriptor open_controlling_terminal() {
  return FileDescriptor(
      retry_on_interrupt([] { return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); }));
}

bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = retry_on_interrupt([&] { return ::write(fd, bytes.data(), bytes.size()); });
    // A write may take only part of the bytes, so the loop goes on with the rest. A result of 0
    // counts as failure, which rules out an endless loop.
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// Reads until a report's final 'R' or the deadline.
std::string read_answer(int fd, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string answer;
  while (answer.size() < longest_answer) {
    // The time left is worked out anew on every round, so neither arriving bytes nor interrupted
    // polls extend the total wait. Less than a whole millisecond rounds down to 0 and ends it.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
    const int count = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    char byte = 0;
    // One byte at a time, so that nothing after the report is taken from the terminal's input.
    const ssize_t got = retry_on_interrupt([&] { return ::read(fd, &byte, 1); });
    if (got <= 0) break;
    answer += byte;
    // An 'R' alone proves nothing, as it may be a key typed ahead. Reading stops only when the
    // text so far ends in a complete report.
    if (byte == 'R' && parse_cursor_report(answer)) break;
  }
  return answer;
}

}  // namespace

ScreenSize terminal_size(int fd, const TerminalEntry& entry) {
  if (const auto size = window_size(fd)) return *size;
  // Both values must be positive; a known height is not combined with a default width.
  if (entry.height > 0 && entry.width > 0) return {.rows = entry.height, .columns = entry.width};
  return usual_size;
}

int controlling_terminal_width() {
  const FileDescriptor tty = open_controlling_terminal();
  if (!tty.valid()) return usual_size.columns;
  const auto size = window_size(tty.get());
  return size ? size->columns : usual_size.columns;
}

std::optional<CursorPlace> parse_cursor_report(std::string_view answer) {
  // The last introducer is taken, so keys typed before the report are skipped: "x\x1b[24;80R"
  // gives row 24, column 80.
  const std::size_t start = answer.rfind("\x1b[");
  if (start == std::string_view::npos || answer.empty() || answer.back() != 'R') return {};
  int numbers[2] = {0, 0};
  int which = 0;
  bool digits = false;
  // The length leaves out the two introducer bytes and the final 'R'. In "\x1b[24;80R", 8 bytes
  // with start 0, that is 5 bytes: "24;80".
  for (const char c : answer.substr(start + 2, answer.size() - start - 3)) {
    if (c >= '0' && c <= '9') {
      // Tested before the next digit is added, so a number can reach 99999 at most and cannot
      // overflow; a sixth significant digit rejects the report.
      if (numbers[which] > 9999) return {};
      numbers[which] = numbers[which] * 10 + (c - '0');
      digits = true;
    } else if (c == ';' && which == 0 && digits) {
      which = 1;
      digits = false;
    } else {
      return {};
    }
  }
  // Exactly two numbers are needed, the second with digits after the semicolon, and both count
  // from 1: "24;" and "0;5" are rejected.
  if (which != 1 || !digits || numbers[0] < 1 || numbers[1] < 1) return {};
  return CursorPlace{.row = numbers[0], .column = numbers[1]};
}

std::optional<CursorPlace> ask_cursor_place(int fd, std::string_view request,
                                            std::chrono::milliseconds timeout) {
  const FileDescriptor tty = open_controlling_terminal();
  struct stat screen {};
  struct stat controlling {};
  if (tty.valid() && ::fstat(fd, &screen) == 0 && ::fstat(tty.get(), &controlling) == 0 &&
      screen.st_rdev == controlling.st_rdev) {
    return ask_cursor_place_on(tty.get(), request, timeout);
  }
  // Standard output is another terminal than the controlling one, or there
  // is none: only a descriptor open for reading gets an answer.
  return ask_cursor_place_on(fd, request, timeout);
}

std::optional<CursorPlace> ask_cursor_place_on(int fd, std::string_view request,
                                               std::chrono::milliseconds timeout) {
  if (request.empty()) return {};
  // A process outside the terminal's foreground would be stopped by the
  // change of modes.
  const pid_t foreground = ::tcgetpgrp(fd);
  // A result of -1 is let through, since a terminal other than the controlling one gives it too;
  // what is no terminal at all fails at tcgetattr.
  if (foreground != -1 && foreground != ::getpgrp()) return {};
  termios saved{};
  if (::tcgetattr(fd, &saved) != 0) return {};
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  // With both at 0 a read returns at once even when no byte is there, so the waiting is left to
  // poll and its deadline.
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (retry_on_interrupt([&] { return ::tcsetattr(fd, TCSANOW, &quiet); }) != 0) return {};
  std::string answer;
  if (send_all(fd, request)) answer = read_answer(fd, timeout);
  // Reached whether or not the request could be sent, so the saved settings return in either case.
  retry_on_interrupt([&] { return ::tcsetattr(fd, TCSANOW, &saved); });
  return parse_cursor_report(answer);
}

}  // namespace quillmar::posix
