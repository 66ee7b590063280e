// The text screen of console mode: the terminal that is standard output.
// When standard output is not a terminal the screen is never drawn on, and
// its width is the controlling terminal's, for the fit check of the stream.
#include <unistd.h>

#include "platform/posix/posix_dos.h"
#include "platform/posix/terminal_probe.h"

namespace quillmar {

ScreenInfo PosixDos::screen_info() {
  if (::isatty(standard_output_fd) != 1) {
    return {.rows = ScreenInfo{}.rows,
            .columns = posix::controlling_terminal_width(),
            .cursor_row = 1,
            .cursor_column = 1};
  }
  return screen_.info();
}

void PosixDos::screen_put(int row, int column, char c) { screen_.put(row, column, c); }

void PosixDos::screen_scroll_up(int top, int bottom) { screen_.scroll_up(top, bottom); }

void PosixDos::screen_set_cursor(int row, int column) { screen_.set_cursor(row, column); }

void PosixDos::screen_show_cursor(bool visible) { screen_.show_cursor(visible); }

}  // namespace quillmar
