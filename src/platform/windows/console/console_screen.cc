/*
 * Draws a text screen, counted from 1, onto the visible part of the console's screen buffer.
 * Single characters collect as one pending stretch per row and go out in batches, while scrolling,
 * hiding the cursor and direct output first send what is pending, because they act on the console
 * at once. The first query or drawing call sets everything up and caches whether that worked;
 * flushing and giving back never trigger it. Cursor moves are only noted until a flush or direct
 * output applies them.
 */
#include "platform/windows/console/console_screen.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/host/teletype.h"
#include "platform/windows/wide_text.h"

namespace quillmar::windows {
namespace {

constexpr wchar_t blank = L' ';

// The start of a stretch of `size` cells within `0..limit` that holds `at`,
// moved from `start` as little as it takes.
int stretch_holding(int start, int size, int at, int limit) {
  if (at < start) start = at;
  // With a start of 0, a size of 25 and the cursor at 30 in a buffer of 300, the start becomes 30
  // - 25 + 1 = 6. The clamp then keeps the stretch inside the buffer, or at 0 when the buffer is
  // the smaller.
  if (at >= start + size) start = at - size + 1;
  return std::clamp(start, 0, std::max(0, limit - size));
}

}  // namespace

ConsoleWindow window_showing_cursor(const ConsoleWindow& visible, int cursor_column, int cursor_row,
                                    int buffer_columns, int buffer_rows) {
  ConsoleWindow moved = visible;
  moved.left = static_cast<short>(
      stretch_holding(visible.left, visible.columns, cursor_column, buffer_columns));
  moved.top =
      static_cast<short>(stretch_holding(visible.top, visible.rows, cursor_row, buffer_rows));
  return moved;
}

ConsoleScreen::ConsoleScreen() : output_(::GetStdHandle(STD_OUTPUT_HANDLE)) {}

bool ConsoleScreen::available() {
  // A failed set-up is remembered too, so later calls return without asking the console again.
  if (!available_) available_ = set_up();
  return *available_;
}

bool ConsoleScreen::set_up() {
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  // The query fails when standard output is a file or a pipe, which leaves the screen unavailable.
  if (output_ == nullptr || !::GetConsoleScreenBufferInfo(output_, &buffer)) return false;
  const ConsoleWindow visible{buffer.srWindow.Left, buffer.srWindow.Top,
                              buffer.srWindow.Bottom - buffer.srWindow.Top + 1,
                              buffer.srWindow.Right - buffer.srWindow.Left + 1};
  // The run's screen is where the cursor is; a window scrolled back to the
  // history is brought to it. Should the console not move it, the run still
  // draws at the cursor, where the window shows it once scrolled there.
  window_ = window_showing_cursor(visible, buffer.dwCursorPosition.X, buffer.dwCursorPosition.Y,
                                  buffer.dwSize.X, buffer.dwSize.Y);
  if (window_.left != visible.left || window_.top != visible.top) {
    const SMALL_RECT shown{window_.left, window_.top,
                           static_cast<SHORT>(window_.left + window_.columns - 1),
                           static_cast<SHORT>(window_.top + window_.rows - 1)};
    ::SetConsoleWindowInfo(output_, TRUE, &shown);
  }
  // Turns buffer cells counted from 0 into screen cells counted from 1: buffer row 30 in a window
  // starting at 6 is row 25.
  cursor_row_ = buffer.dwCursorPosition.Y - window_.top + 1;
  cursor_column_ = buffer.dwCursorPosition.X - window_.left + 1;
  CONSOLE_CURSOR_INFO cursor{};
  if (::GetConsoleCursorInfo(output_, &cursor)) {
    found_cursor_size_ = cursor.dwSize;
    found_cursor_visible_ = cursor.bVisible != FALSE;
  }
  std::string bytes(glyphs_.size(), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
  const std::wstring glyphs = cp437_glyphs(bytes);
  for (std::size_t i = 0; i < glyphs_.size(); ++i) {
    glyphs_[i] = i < glyphs.size() && glyphs[i] != L'\0' ? glyphs[i] : blank;
  }
  pending_.assign(
      static_cast<std::size_t>(window_.rows),
      PendingRow{std::vector<wchar_t>(static_cast<std::size_t>(window_.columns), blank), 0, 0});
  last_refresh_ = std::chrono::steady_clock::now();
  return true;
}

ScreenInfo ConsoleScreen::info() {
  if (!available()) return {};
  return {.rows = window_.rows,
          .columns = window_.columns,
          .cursor_row = cursor_row_,
          .cursor_column = cursor_column_};
}

void ConsoleScreen::put(int row, int column, char c) {
  if (!available() || row < 1 || row > window_.rows || column < 1 || column > window_.columns) {
    return;
  }
  PendingRow& pending = pending_[static_cast<std::size_t>(row - 1)];
  const int at = column - 1;
  // The cast matters where char is signed: bytes from 0x80 up would give a negative index.
  pending.cells[static_cast<std::size_t>(at)] = glyphs_[static_cast<unsigned char>(c)];
  if (pending.first == pending.end) {
    pending.first = at;
    pending.end = at + 1;
  } else {
    pending.first = std::min(pending.first, at);
    pending.end = std::max(pending.end, at + 1);
  }
  changed();
}

void ConsoleScreen::scroll_up(int top, int bottom) {
  if (!available() || top < 1 || bottom > window_.rows || top > bottom) return;
  // Pending cells belong to the rows as they stand before the scroll; sent afterwards, they would
  // land one row off.
  send_rows();
  CHAR_INFO fill{};
  fill.Char.UnicodeChar = blank;
  fill.Attributes = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (::GetConsoleScreenBufferInfo(output_, &buffer)) fill.Attributes = buffer.wAttributes;
  const SHORT right = static_cast<SHORT>(window_.left + window_.columns - 1);
  const SHORT first = static_cast<SHORT>(window_.top + top - 1);
  const SHORT last = static_cast<SHORT>(window_.top + bottom - 1);
  // The rows below the top one move up onto it, and the bottom row comes up
  // blank; the rows outside stay as they are.
  if (top < bottom) {
    // With the window's top at 6, scrolling rows 1 to 24 moves buffer rows 7 to 29 onto 6 to 28. A
    // single row has nothing to move and is only blanked below.
    const SMALL_RECT moved{window_.left, static_cast<SHORT>(first + 1), right, last};
    ::ScrollConsoleScreenBufferW(output_, &moved, nullptr, COORD{window_.left, first}, &fill);
  }
  DWORD written = 0;
  ::FillConsoleOutputCharacterW(output_, blank, static_cast<DWORD>(window_.columns),
                                COORD{window_.left, last}, &written);
}

void ConsoleScreen::set_cursor(int row, int column) {
  if (!available()) return;
  // Positions out of range are pulled to the nearest edge, whereas `put` ignores them.
  cursor_row_ = std::clamp(row, 1, window_.rows);
  cursor_column_ = std::clamp(column, 1, window_.columns);
  cursor_moved_ = true;
}

void ConsoleScreen::show_cursor(bool visible) {
  if (!available()) return;
  if (visible) {
    give_back();
    return;
  }
  send_rows();
  const CONSOLE_CURSOR_INFO hidden{found_cursor_size_, FALSE};
  ::SetConsoleCursorInfo(output_, &hidden);
  cursor_hidden_ = true;
}

void ConsoleScreen::direct_output(char c) {
  if (!available()) return;
  // Cells still pending would otherwise go out later, over the character written here.
  send_rows();
  TextCursor cursor{cursor_row_, cursor_column_};
  teletype_output(
      c, cursor, window_.rows, window_.columns,
      [&](int row, int column, char shown) {
        const wchar_t glyph = glyphs_[static_cast<unsigned char>(shown)];
        const COORD at{static_cast<SHORT>(window_.left + column - 1),
                       static_cast<SHORT>(window_.top + row - 1)};
        DWORD written = 0;
        ::WriteConsoleOutputCharacterW(output_, &glyph, 1, at, &written);
      },
      [&] { scroll_up(1, window_.rows - 1); },
      [&] {
        DWORD written = 0;
        ::WriteConsoleW(output_, L"\a", 1, &written, nullptr);
      });
  cursor_row_ = cursor.row;
  cursor_column_ = cursor.column;
  // Writing cells leaves the console's own cursor where it was, so the new place is marked as a
  // move and applied at once.
  cursor_moved_ = true;
  place_cursor();
}

void ConsoleScreen::flush() {
  if (!available_.value_or(false)) return;
  send_rows();
  place_cursor();
}

void ConsoleScreen::give_back() {
  if (!available_.value_or(false)) return;
  // Rows and cursor position go out first, so the cursor reappears in its final place. Clearing
  // the flag below makes a repeated call, such as the destructor's, leave the cursor's look alone.
  flush();
  if (cursor_hidden_) {
    const CONSOLE_CURSOR_INFO found{found_cursor_size_, found_cursor_visible_ ? TRUE : FALSE};
    ::SetConsoleCursorInfo(output_, &found);
    cursor_hidden_ = false;
  }
}

void ConsoleScreen::changed() {
  // Reads the clock at every 32nd change only. Changes short of that count wait for a later send,
  // and the cursor is not moved here.
  if (--until_clock_check_ > 0) return;
  until_clock_check_ = changes_per_clock_check;
  if (std::chrono::steady_clock::now() - last_refresh_ >= refresh_interval) send_rows();
}

void ConsoleScreen::send_rows() {
  for (std::size_t row = 0; row < pending_.size(); ++row) {
    PendingRow& pending = pending_[row];
    // `end` is exclusive: columns 3 to 10 are first 2 and end 10, so 8 cells go out.
    if (pending.first == pending.end) continue;
    const COORD at{static_cast<SHORT>(window_.left + pending.first),
                   static_cast<SHORT>(window_.top + static_cast<int>(row))};
    DWORD written = 0;
    ::WriteConsoleOutputCharacterW(output_, pending.cells.data() + pending.first,
                                   static_cast<DWORD>(pending.end - pending.first), at, &written);
    // The stretch is emptied whether or not the write succeeded, so a failed one is not retried.
    pending.first = pending.end = 0;
  }
  last_refresh_ = std::chrono::steady_clock::now();
}

void ConsoleScreen::place_cursor() {
  // Direct output moves the console's cursor itself: it stays where that
  // left it until the program moves it.
  if (!cursor_moved_) return;
  cursor_moved_ = false;
  const COORD at{static_cast<SHORT>(window_.left + cursor_column_ - 1),
                 static_cast<SHORT>(window_.top + cursor_row_ - 1)};
  ::SetConsoleCursorPosition(output_, at);
}

}  // namespace quillmar::windows
