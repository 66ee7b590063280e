/*
 * Keeps the screen as one string per row and turns the callers' 1-based positions into 0-based
 * indexes. Each string stays info_.columns long through reset(), set_row() and scroll_up(), so
 * put() can index a cell after checking against info_ alone. Rows and cells off the screen throw,
 * but the cursor is stored unchecked.
 */
#include "fake/fake_screen.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace quillmar {
namespace {

constexpr char blank = ' ';

std::out_of_range off_screen(const std::string& what) {
  return std::out_of_range("FakeDos screen: " + what + " lies outside the screen");
}

}  // namespace

FakeScreen::FakeScreen() { reset(25, 80, 1, 1); }

void FakeScreen::reset(int rows, int columns, int cursor_row, int cursor_column) {
  // Checked before anything changes, so a refused size leaves the screen as it was.
  if (rows < 1 || columns < 1) throw std::invalid_argument("FakeDos setup: empty screen");
  info_ = ScreenInfo{rows, columns, cursor_row, cursor_column};
  rows_.assign(static_cast<std::size_t>(rows),
               std::string(static_cast<std::size_t>(columns), blank));
  cursor_visible_ = true;
}

void FakeScreen::set_row(int row, std::string_view text) {
  check_row(row);
  std::string& cells = rows_[static_cast<std::size_t>(row - 1)];
  cells.assign(text.substr(0, cells.size()));
  cells.resize(static_cast<std::size_t>(info_.columns), blank);
}

ScreenInfo FakeScreen::info() const { return info_; }

void FakeScreen::put(int row, int column, char c) {
  if (row < 1 || row > info_.rows || column < 1 || column > info_.columns) {
    throw off_screen("cell " + std::to_string(row) + "," + std::to_string(column));
  }
  rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = c;
}

void FakeScreen::scroll_up(int top, int bottom) {
  if (top < 1 || bottom > info_.rows || top > bottom) {
    throw off_screen("scroll of rows " + std::to_string(top) + " to " + std::to_string(bottom));
  }
  // Going downwards, each row is copied before it is overwritten: for rows 2 to 4, row 3 goes to
  // 2, 4 to 3, and 4 is blanked. With top equal to bottom, only the blanking happens.
  for (int r = top; r < bottom; ++r) {
    rows_[static_cast<std::size_t>(r - 1)] = rows_[static_cast<std::size_t>(r)];
  }
  rows_[static_cast<std::size_t>(bottom - 1)].assign(static_cast<std::size_t>(info_.columns),
                                                     blank);
}

void FakeScreen::set_cursor(int row, int column) {
  info_.cursor_row = row;
  info_.cursor_column = column;
}

std::string FakeScreen::row(int row) const {
  check_row(row);
  return rows_[static_cast<std::size_t>(row - 1)];
}

void FakeScreen::check_row(int row) const {
  if (row < 1 || row > info_.rows) throw off_screen("row " + std::to_string(row));
}

}  // namespace quillmar
