// Where the run's screen lies in the console's buffer: the window that shows
// the cursor, also when the operator scrolled the window back.
#include "platform/windows/console/console_screen.h"

#include <gtest/gtest.h>

namespace quillmar::test {
namespace {

using windows::ConsoleWindow;

struct Case {
  const char* what;
  ConsoleWindow visible;
  int cursor_column;
  int cursor_row;
  short left;
  short top;
};

TEST(ConsoleScreenWindow, ShowsTheCursorMovedAsLittleAsItTakes) {
  // A buffer of 120 columns and 300 rows, a window of 80 by 25.
  const Case cases[] = {
      {"the cursor in the window", {0, 100, 25, 80}, 5, 110, 0, 100},
      {"the window scrolled back", {0, 10, 25, 80}, 0, 200, 0, 176},
      {"the window below the cursor", {0, 250, 25, 80}, 3, 200, 0, 200},
      {"the cursor on the buffer's last row", {0, 10, 25, 80}, 0, 299, 0, 275},
      {"the cursor right of the window", {0, 100, 25, 80}, 100, 110, 21, 100},
      {"the cursor left of the window", {40, 100, 25, 80}, 10, 110, 10, 100},
  };
  for (const Case& c : cases) {
    const ConsoleWindow moved =
        windows::window_showing_cursor(c.visible, c.cursor_column, c.cursor_row, 120, 300);
    EXPECT_EQ(moved.left, c.left) << c.what;
    EXPECT_EQ(moved.top, c.top) << c.what;
    EXPECT_EQ(moved.rows, 25) << c.what;
    EXPECT_EQ(moved.columns, 80) << c.what;
  }
}

}  // namespace
}  // namespace quillmar::test
