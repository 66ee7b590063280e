// A stand-in for the text screen of console mode: ANSI sequences on
// standard output, in order with the rest of the console text.
#include <string>
#include <string_view>

#include "platform/posix/posix_dos.h"

namespace quillmar {
namespace {

constexpr ScreenInfo assumed_screen{.rows = 25, .columns = 80, .cursor_row = 1, .cursor_column = 1};

std::string cursor_to(int row, int column) {
  return "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

constexpr std::string_view save_cursor =
    "\x1b"
    "7";
constexpr std::string_view restore_cursor =
    "\x1b"
    "8";

}  // namespace

ScreenInfo PosixDos::screen_info() { return assumed_screen; }

void PosixDos::screen_put(int row, int column, char c) {
  console_.put(save_cursor);
  console_.put(cursor_to(row, column));
  console_.put(std::string_view(&c, 1));
  console_.put(restore_cursor);
}

void PosixDos::screen_scroll_up(int top, int bottom) {
  // Scroll within a region set for the moment; setting the region moves the
  // terminal's cursor, so it is saved around it.
  console_.put(save_cursor);
  console_.put("\x1b[" + std::to_string(top) + ';' + std::to_string(bottom) + 'r');
  console_.put("\x1b[S");
  console_.put("\x1b[r");
  console_.put(restore_cursor);
}

void PosixDos::screen_set_cursor(int row, int column) { console_.put(cursor_to(row, column)); }

void PosixDos::screen_show_cursor(bool visible) {
  console_.put(visible ? "\x1b[?25h" : "\x1b[?25l");
}

}  // namespace quillmar
