/*
 * Keeps two models of the screen, the cells wanted and the cells last sent, and turns their
 * difference into terminal bytes. Writes change only the wanted cells and widen a span of changed
 * columns for their row; rendering walks those spans. Scrolling renders what is pending first,
 * then shifts both models along with the terminal. The first operation that needs the terminal
 * sets a scroll region that leaves out the bottom row, and giving back undoes it. The place where
 * the terminal's cursor stands is tracked to save cursor moves, with row 0 for a place not known.
 */
#include "platform/linux/terminal/terminal_renderer.h"

#include <algorithm>
#include <utility>

#include "platform/host/teletype.h"

namespace quillmar::linux_host {
namespace {

constexpr int blank = ' ';
// A gap this short is crossed by writing its cells again rather than by
// addressing the cursor.
constexpr int rewritten_gap = 4;
// The most that gives the terminal back, as the process keeps it.
constexpr std::size_t give_back_room = 256;

}  // namespace

// Two rows are the least, since the region runs from 1 to `rows_ - 1`. Cells start as `unknown`,
// so even a blank written first is sent, while cells never written are left alone. The span arrays
// have one entry more than there are rows because rows count from 1.
TerminalRenderer::TerminalRenderer(TerminalSequences sequences, GlyphTable glyphs, ScreenInfo start)
    : sequences_(std::move(sequences)),
      glyphs_(std::move(glyphs)),
      rows_(std::max(start.rows, 2)),
      columns_(std::max(start.columns, 1)),
      cursor_row_(std::clamp(start.cursor_row, 1, rows_)),
      cursor_column_(std::clamp(start.cursor_column, 1, columns_)),
      left_row_(cursor_row_),
      left_column_(cursor_column_),
      wanted_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), unknown),
      shown_(wanted_.size(), unknown),
      changed_from_(static_cast<std::size_t>(rows_ + 1), 0),
      changed_to_(static_cast<std::size_t>(rows_ + 1), 0) {
  output_.reserve(output_room);
  give_back_.reserve(give_back_room);
}

// Room is made before the bytes are added, so `send_full_` can run in the middle of any operation
// here. Without that callback, or for a piece larger than the capacity, the string simply grows.
void TerminalRenderer::emit(std::string_view bytes) {
  if (send_full_ && output_.size() + bytes.size() > output_.capacity()) send_full_();
  output_ += bytes;
}

ScreenInfo TerminalRenderer::info() const {
  return {.rows = rows_,
          .columns = columns_,
          .cursor_row = cursor_row_,
          .cursor_column = cursor_column_};
}

bool TerminalRenderer::on_screen(int row, int column) const {
  return row >= 1 && row <= rows_ && column >= 1 && column <= columns_;
}

void TerminalRenderer::take() {
  if (taken_) return;
  // Raised before the region is sent, so that `give_back_bytes` already answers if `emit` sends on
  // the way.
  taken_ = true;
  set_region(1, rows_ - 1);
}

void TerminalRenderer::set_region(int top, int bottom) {
  if (region_top_ == top && region_bottom_ == bottom) return;
  emit(sequences_.region(top, bottom));
  region_top_ = top;
  region_bottom_ = bottom;
  // Setting the region sends the terminal's cursor home on some terminals
  // and leaves it on others.
  terminal_row_ = 0;
}

void TerminalRenderer::put(int row, int column, char c) {
  if (!on_screen(row, column)) return;
  take();
  // Ahead of the check for an unchanged cell: writing the same character again still moves the
  // place where output left off.
  leave_at(row, column + 1);
  const int cell = static_cast<unsigned char>(c);
  int& wanted = wanted_[static_cast<std::size_t>(index(row, column))];
  if (wanted == cell) return;
  wanted = cell;
  int& from = changed_from_[static_cast<std::size_t>(row)];
  int& to = changed_to_[static_cast<std::size_t>(row)];
  // A `from` of 0 means the row has no change. Changes at column 10 and then 5 give the span 5 to
  // 10.
  if (from == 0 || column < from) from = column;
  if (column > to) to = column;
  any_changed_ = true;
}

void TerminalRenderer::leave_at(int row, int column) {
  left_row_ = row;
  left_column_ = std::min(column, columns_);
}

void TerminalRenderer::write(int row, int column, std::string_view text) {
  if (row < 1 || row > rows_ || text.empty()) return;
  // Only the cells of the run that are on the screen.
  const int first = std::max(column, 1);
  // Five characters at column -2 end at column 2, so only the last two, at indexes 3 and 4, land
  // on columns 1 and 2.
  const int last = std::min(column + static_cast<int>(text.size()) - 1, columns_);
  if (first > last) return;
  take();
  leave_at(row, last + 1);
  int& from = changed_from_[static_cast<std::size_t>(row)];
  int& to = changed_to_[static_cast<std::size_t>(row)];
  for (int at = first; at <= last; ++at) {
    const int cell = static_cast<unsigned char>(text[static_cast<std::size_t>(at - column)]);
    int& wanted = wanted_[static_cast<std::size_t>(index(row, at))];
    if (wanted == cell) continue;
    wanted = cell;
    if (from == 0 || at < from) from = at;
    if (at > to) to = at;
    any_changed_ = true;
  }
}

void TerminalRenderer::scroll_up(int top, int bottom) {
  if (top < 1 || bottom > rows_ || top > bottom) return;
  take();
  // Pending cells must go out before the terminal scrolls: the spans are not shifted with the
  // models, so they have to be empty here.
  render_cells();
  set_region(top, bottom);
  move_to(bottom, 1);
  emit(sequences_.scroll_text_up);
  terminal_row_ = bottom;
  terminal_column_ = 1;
  if (left_row_ >= top && left_row_ <= bottom) leave_at(bottom, 1);
  for (auto* cells : {&wanted_, &shown_}) {
    const auto first = cells->begin() + index(top, 1);
    const auto last_row = cells->begin() + index(bottom, 1);
    // With rows 5 to 7, rows 6 and 7 move to 5 and 6, and row 7 becomes blank in both models, so
    // nothing more is sent for it. A single row is only blanked.
    std::move(first + columns_, last_row + columns_, first);
    std::fill(last_row, last_row + columns_, blank);
  }
}

void TerminalRenderer::set_cursor(int row, int column) {
  cursor_row_ = std::clamp(row, 1, rows_);
  cursor_column_ = std::clamp(column, 1, columns_);
  leave_at(cursor_row_, cursor_column_);
}

void TerminalRenderer::hide_cursor() {
  take();
  emit(sequences_.hide_cursor);
  cursor_visible_ = false;
}

// Works on a copy of the cursor, which is stored at the end; the last `leave_at` replaces the
// places that `put` and `scroll_up` noted on the way.
void TerminalRenderer::direct_output(char c) {
  take();
  TextCursor cursor{cursor_row_, cursor_column_};
  teletype_output(
      c, cursor, rows_, columns_, [&](int row, int column, char shown) { put(row, column, shown); },
      [&] { scroll_up(1, rows_ - 1); },
      [&] {
        // Text written before the bell reaches the output before it.
        render_cells();
        emit("\a");
      });
  cursor_row_ = cursor.row;
  cursor_column_ = cursor.column;
  leave_at(cursor_row_, cursor_column_);
}

void TerminalRenderer::render() {
  render_cells();
  if (taken_ && cursor_visible_) move_to(cursor_row_, cursor_column_);
}

void TerminalRenderer::render_cells() {
  if (!any_changed_) return;
  any_changed_ = false;
  for (int row = 1; row <= rows_; ++row) {
    int& from = changed_from_[static_cast<std::size_t>(row)];
    if (from == 0) continue;
    const int to = changed_to_[static_cast<std::size_t>(row)];
    for (int column = from; column <= to; ++column) {
      const auto i = static_cast<std::size_t>(index(row, column));
      // A cell inside the span may never have been written, or may have been changed and changed
      // back; neither is sent.
      if (wanted_[i] == unknown || wanted_[i] == shown_[i]) continue;
      put_glyph(row, column, wanted_[i]);
    }
    from = 0;
    changed_to_[static_cast<std::size_t>(row)] = 0;
  }
}

void TerminalRenderer::put_glyph(int row, int column, int cell) {
  move_to(row, column);
  emit(glyphs_.glyph(static_cast<unsigned char>(cell)));
  shown_[static_cast<std::size_t>(index(row, column))] = cell;
  // After the last column the terminal's cursor waits to wrap, in a way
  // that differs between terminals.
  if (column < columns_) {
    terminal_column_ = column + 1;
  } else {
    // Row 0 matches no real row, so the next move addresses the cursor explicitly.
    terminal_row_ = 0;
  }
}

// From column 10 to 14 the cells 10 to 13 are written again; column 15 is too far and the cursor
// is addressed. `put_glyph` calls back into this method, but the cursor then already stands at the
// cell, so it returns at once.
void TerminalRenderer::move_to(int row, int column) {
  if (terminal_row_ == row && terminal_column_ == column) return;
  if (terminal_row_ == row && terminal_column_ < column &&
      column - terminal_column_ <= rewritten_gap) {
    const std::ptrdiff_t start = index(row, terminal_column_);
    const std::ptrdiff_t end = index(row, column);
    // An unknown cell has no character to write again, so such a gap cannot be crossed this way.
    const bool known = std::none_of(wanted_.begin() + start, wanted_.begin() + end,
                                    [](int cell) { return cell == unknown; });
    if (known) {
      for (int column_between = terminal_column_; column_between < column; ++column_between) {
        put_glyph(row, column_between,
                  wanted_[static_cast<std::size_t>(index(row, column_between))]);
      }
      return;
    }
  }
  emit(sequences_.cursor_to(row, column));
  terminal_row_ = row;
  terminal_column_ = column;
}

void TerminalRenderer::give_back() {
  render_cells();
  if (!taken_) return;
  emit(sequences_.whole_screen_region(rows_));
  region_top_ = 1;
  region_bottom_ = rows_;
  // Setting the region may send the terminal's cursor home.
  terminal_row_ = 0;
  terminal_column_ = 0;
  // The cursor goes to where output left off, which after `put` or `write` is not the program's
  // own cursor.
  move_to(left_row_, left_column_);
  emit(sequences_.show_cursor);
  cursor_visible_ = true;
  // Only now: bytes sent on the way, when the room was full, leave the
  // terminal still to be given back.
  taken_ = false;
}

void TerminalRenderer::set_up_again() {
  if (!taken_) return;
  // No real region is 0 to 0, so `set_region` sends it even if the terminal was thought to have
  // it, and forgets the cursor's place too.
  region_top_ = 0;
  region_bottom_ = 0;
  set_region(1, rows_ - 1);
  if (!cursor_visible_) emit(sequences_.hide_cursor);
  for (int row = 1; row <= rows_; ++row) {
    bool made = false;
    for (int column = 1; column <= columns_; ++column) {
      const auto i = static_cast<std::size_t>(index(row, column));
      if (wanted_[i] == unknown) continue;
      // Forgetting what was shown makes the next render send every known cell again; nothing is
      // drawn here.
      shown_[i] = unknown;
      made = true;
    }
    if (!made) continue;
    changed_from_[static_cast<std::size_t>(row)] = 1;
    changed_to_[static_cast<std::size_t>(row)] = columns_;
    any_changed_ = true;
  }
}

// Unlike `give_back`, this changes none of the tracked terminal state. The view points into
// `give_back_` and holds only until the next call; it is empty while the terminal is not taken.
std::string_view TerminalRenderer::give_back_bytes() {
  give_back_.clear();
  if (!taken_) return {};
  give_back_ += sequences_.whole_screen_region(rows_);
  give_back_ += sequences_.cursor_to(left_row_, left_column_);
  give_back_ += sequences_.show_cursor;
  return give_back_;
}

}  // namespace quillmar::linux_host
