// Direct console output on the text screen, as the console device writes
// it: one rule for every platform that draws the screen itself.
#pragma once

namespace quillmar {

struct TextCursor {
  int row = 1;
  int column = 1;
};

// Writes `c` at `cursor` on a screen of `rows` by `columns`: CR goes to the
// first column, LF to the next row, backspace one column back, a tab on to
// the next stop of eight, the bell rings (`bell()`); every other byte is put
// at the cursor (`put(row, column, c)`) and moves it on, to the next row
// after the last column. A line feed on the last row of the text area (every
// row but the screen's last) scrolls the text area up (`scroll()`).
template <class Put, class Scroll, class Bell>
void teletype_output(char c, TextCursor& cursor, int rows, int columns, Put put, Scroll scroll,
                     Bell bell) {
  constexpr int tab_stop = 8;
  const auto line_feed = [&] {
    const int bottom = rows - 1;
    if (cursor.row == bottom) {
      scroll();
    } else if (cursor.row < rows) {
      ++cursor.row;
    }
  };
  const auto put_at_cursor = [&](char shown) {
    put(cursor.row, cursor.column, shown);
    if (++cursor.column > columns) {
      cursor.column = 1;
      line_feed();
    }
  };
  switch (c) {
    case '\a':
      bell();
      break;
    case '\r':
      cursor.column = 1;
      break;
    case '\n':
      line_feed();
      break;
    case '\b':
      if (cursor.column > 1) --cursor.column;
      break;
    case '\t':
      do {
        put_at_cursor(' ');
      } while ((cursor.column - 1) % tab_stop != 0);
      break;
    default:
      put_at_cursor(c);
  }
}

}  // namespace quillmar
