// The text screen of console mode: the visible window of the console that
// is standard output.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <vector>

#include "platform/dos.h"
#include "platform/windows/native_handle.h"

namespace quillmar::windows {

// A window of the console's screen buffer: its top left cell, from 0, and
// its size.
struct ConsoleWindow {
  short left = 0;
  short top = 0;
  int rows = 25;
  int columns = 80;
};

// The window of `visible`'s size that shows the cursor at `cursor_column`,
// `cursor_row` (from 0) in a buffer of `buffer_columns` by `buffer_rows`:
// `visible` when it does, else `visible` moved as little as it takes, as
// the console moves it when a key is typed. A console scrolled back shows
// the history, not the cursor.
ConsoleWindow window_showing_cursor(const ConsoleWindow& visible, int cursor_column, int cursor_row,
                                    int buffer_columns, int buffer_rows);

// Sets itself up at its first use: the window's place in the screen buffer,
// moved to show the cursor, the cursor and its look. Every byte shows as its code page 437 glyph
// (control bytes too, as pictures that never act). Changes reach the
// console at most about 30 times a second, a changed stretch of a row in one
// call; `flush` sends them at once. Giving the screen back shows the cursor
// again, as the run found it, at the screen's cursor.
class ConsoleScreen {
 public:
  ConsoleScreen();
  ConsoleScreen(const ConsoleScreen&) = delete;
  ConsoleScreen& operator=(const ConsoleScreen&) = delete;
  ~ConsoleScreen() { give_back(); }

  // Standard output is a console whose window can be drawn on.
  bool available();
  ScreenInfo info();
  void put(int row, int column, char c);
  // Scrolls rows top..bottom up by one; the rows outside stay as they are.
  void scroll_up(int top, int bottom);
  void set_cursor(int row, int column);
  // Showing the cursor again gives the screen back.
  void show_cursor(bool visible);
  // A character at the screen's cursor as the console device writes it
  // (teletype.h): the window's last row is spared, every byte that does not
  // act shows as its glyph.
  void direct_output(char c);
  void flush();
  void give_back();

 private:
  // The changed stretch of a row, waiting to be sent.
  struct PendingRow {
    std::vector<wchar_t> cells;
    int first = 0;  // 0-based, `end` past the last; empty when equal
    int end = 0;
  };

  bool set_up();
  void changed();
  void send_rows();
  void place_cursor();

  static constexpr int changes_per_clock_check = 32;
  static constexpr std::chrono::milliseconds refresh_interval{33};

  NativeHandle output_;
  std::optional<bool> available_;
  ConsoleWindow window_;
  std::vector<PendingRow> pending_;
  std::array<wchar_t, 256> glyphs_{};
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool cursor_moved_ = false;
  bool cursor_hidden_ = false;
  unsigned long found_cursor_size_ = 25;
  bool found_cursor_visible_ = true;
  int until_clock_check_ = changes_per_clock_check;
  std::chrono::steady_clock::time_point last_refresh_;
};

}  // namespace quillmar::windows
