// What the program asks of the terminal at start: its size and where its
// cursor stands.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/linux/terminal/terminal_sequences.h"

namespace quillmar::linux_host {

struct ScreenSize {
  int rows = 25;
  int columns = 80;
};

// The window size of the terminal on `fd`, else the size its terminfo entry
// records, else 80 by 25; at most 512 rows by 1024 columns.
ScreenSize terminal_size(int fd, const TerminalEntry& entry);

// The width of the run's terminal (terminal_modes.h), for text that goes
// elsewhere; 80 without one.
int run_terminal_width();

struct CursorPlace {
  int row = 1;
  int column = 1;
};

// The place in a cursor position report ("ESC [ row ; column R") that ends
// `answer`, if it holds one.
std::optional<CursorPlace> parse_cursor_report(std::string_view answer);

// Sends `request` to the terminal open on `fd` and reads its report,
// waiting at most `timeout` for it. When that terminal is the controlling
// one the question goes through the run's terminal, which answers even when
// `fd` is open for writing only and standard input comes from elsewhere.
std::optional<CursorPlace> ask_cursor_place(int fd, std::string_view request,
                                            std::chrono::milliseconds timeout);

// The question on `fd` itself, in the run's settings for the moment of the
// exchange (terminal_modes.h). Nothing comes back when the program is not in
// the terminal's foreground (changing the modes would stop it) or when no
// report comes in time.
std::optional<CursorPlace> ask_cursor_place_on(int fd, std::string_view request,
                                               std::chrono::milliseconds timeout);

}  // namespace quillmar::linux_host
