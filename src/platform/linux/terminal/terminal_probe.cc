#include "platform/linux/terminal/terminal_probe.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>

#include "platform/linux/interrupted.h"
#include "platform/linux/terminal/terminal_late_report.h"
#include "platform/linux/terminal/terminal_modes.h"

namespace quillmar::linux_host {
namespace {

constexpr ScreenSize usual_size{};
// Beyond this the screen's model would take more memory than any use of it
// is worth (a window can claim 65535 by 65535 cells); the program draws on
// the rows and columns it keeps.
constexpr ScreenSize largest_size{.rows = 512, .columns = 1024};

ScreenSize clamped(ScreenSize size) {
  return {.rows = std::min(size.rows, largest_size.rows),
          .columns = std::min(size.columns, largest_size.columns)};
}
// A report is short; what is longer is not one.
constexpr std::size_t longest_answer = 64;

std::optional<ScreenSize> window_size(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
  return clamped(ScreenSize{.rows = size.ws_row, .columns = size.ws_col});
}

// Reads into `answer` until a report's final 'R', the deadline or the end
// of its room, so that the question takes no memory; returns how many bytes
// came.
std::size_t read_answer(int fd, std::chrono::milliseconds timeout, std::span<char> answer) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::size_t size = 0;
  while (size < answer.size()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
    const int count = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (count < 0 && errno == EINTR && !process_ending()) continue;
    if (count <= 0) break;
    char byte = 0;
    const ssize_t got = retry_on_interrupt([&] { return ::read(fd, &byte, 1); });
    if (got <= 0) break;
    answer[size++] = byte;
    if (byte == 'R' && parse_cursor_report({answer.data(), size})) break;
  }
  return size;
}

}  // namespace

ScreenSize terminal_size(int fd, const TerminalEntry& entry) {
  if (const auto size = window_size(fd)) return *size;
  if (entry.height > 0 && entry.width > 0) {
    return clamped({.rows = entry.height, .columns = entry.width});
  }
  return usual_size;
}

int run_terminal_width() {
  const int terminal = run_terminal();
  const auto size = terminal >= 0 ? window_size(terminal) : std::nullopt;
  return size ? size->columns : usual_size.columns;
}

std::optional<CursorPlace> parse_cursor_report(std::string_view answer) {
  const std::size_t start = answer.rfind("\x1b[");
  if (start == std::string_view::npos || answer.empty() || answer.back() != 'R') return {};
  int numbers[2] = {0, 0};
  int which = 0;
  bool digits = false;
  for (const char c : answer.substr(start + 2, answer.size() - start - 3)) {
    if (c >= '0' && c <= '9') {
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
  if (which != 1 || !digits || numbers[0] < 1 || numbers[1] < 1) return {};
  return CursorPlace{.row = numbers[0], .column = numbers[1]};
}

std::optional<CursorPlace> ask_cursor_place(int fd, std::string_view request,
                                            std::chrono::milliseconds timeout) {
  const int terminal = run_terminal();
  struct stat screen {};
  struct stat run {};
  if (terminal >= 0 && ::fstat(fd, &screen) == 0 && ::fstat(terminal, &run) == 0 &&
      screen.st_rdev == run.st_rdev) {
    return ask_cursor_place_on(terminal, request, timeout);
  }
  // Standard output is another terminal than the run's: only a descriptor
  // open for reading gets an answer.
  return ask_cursor_place_on(fd, request, timeout);
}

std::optional<CursorPlace> ask_cursor_place_on(int fd, std::string_view request,
                                               std::chrono::milliseconds timeout) {
  if (request.empty()) return {};
  const TerminalExchange exchange(fd);
  const auto asked = std::chrono::steady_clock::now();
  if (!exchange.ready() || write_all(fd, request) != request.size()) return {};
  std::array<char, longest_answer> room{};
  const std::string_view answer(room.data(), read_answer(fd, timeout, room));
  const std::optional<CursorPlace> place = parse_cursor_report(answer);
  // On the run's terminal an answer that comes later is still taken.
  if (!place && fd == run_terminal()) expect_late_cursor_report(asked, answer);
  return place;
}

}  // namespace quillmar::linux_host
