// The text screen of FakeDos: a grid of character cells and a cursor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"

namespace quillmar {

// Rows and columns count from 1. A cell outside the screen is a fault of
// the program (on DOS it would write past the screen memory), so putting or
// scrolling there throws std::out_of_range. The cursor may be placed
// anywhere, as the video services allow.
class FakeScreen {
 public:
  // 25 rows of 80 blank columns, the cursor visible at row 1, column 1.
  FakeScreen();

  // A blank screen of that size with the cursor there.
  void reset(int rows, int columns, int cursor_row, int cursor_column);
  // Setup: what a row holds before the run, cut or padded to the width.
  void set_row(int row, std::string_view text);

  ScreenInfo info() const;
  void put(int row, int column, char c);
  void scroll_up(int top, int bottom);
  void set_cursor(int row, int column);
  void show_cursor(bool visible) { cursor_visible_ = visible; }

  std::string row(int row) const;
  bool cursor_visible() const { return cursor_visible_; }

 private:
  void check_row(int row) const;

  ScreenInfo info_;
  std::vector<std::string> rows_;
  bool cursor_visible_ = true;
};

}  // namespace quillmar
