// The text screen of console mode, drawn on a cursor-addressable terminal.
//
// The program's view of the screen is kept in memory; `render` brings the
// terminal up to it with as few bytes as it can, so that the program may
// change a cell many times between two looks of the terminal. Rows the
// program never wrote hold whatever the terminal had (the earlier output of
// the shell): they are unknown here and never redrawn. A scroll goes to the
// terminal as a real scroll of its region, in order with the cells, so that
// those rows move as they would have and the terminal's scrollback keeps
// what leaves the top.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos.h"
#include "platform/linux/terminal/terminal_glyphs.h"
#include "platform/linux/terminal/terminal_sequences.h"

namespace quillmar::linux_host {

class TerminalRenderer {
 public:
  // The room for the bytes of the terminal: more than a frame of the usual
  // screen takes.
  static constexpr std::size_t output_room = 16 * 1024;

  // A screen of `start.rows` by `start.columns` (at least 2 by 1) whose
  // cursor stands at `start.cursor_row`, `start.cursor_column`.
  TerminalRenderer(TerminalSequences sequences, GlyphTable glyphs, ScreenInfo start);

  // The size and the screen's cursor, as the video services tell them.
  ScreenInfo info() const;

  // The operations of the text screen; a cell or row off the screen is
  // ignored.
  void put(int row, int column, char c);
  // The characters at the cells of `row` from `column` on, as `put` would
  // leave them one by one.
  void write(int row, int column, std::string_view text);
  void scroll_up(int top, int bottom);
  void set_cursor(int row, int column);
  void hide_cursor();

  // One character of direct console output at the screen's cursor: the
  // bell rings, carriage return, line feed, backspace and tab move the
  // cursor, every other byte shows as its glyph. The cursor moves on as the
  // console device moves it: to the next row after the last column, and a
  // line feed on the text area's bottom row scrolls the text area.
  void direct_output(char c);

  // What changed since the last render, into `output`; a shown cursor is
  // placed at the screen's cursor. Until the first change nothing is sent.
  void render();
  // Renders, then gives the terminal back as it was found: its whole
  // screen as scroll region, the cursor shown where the run left it.
  // Nothing happens when the terminal was not taken.
  void give_back();

  // After the terminal was given back behind the renderer (the run was
  // stopped and continued): sets up the text area and the hidden cursor
  // again. Every cell the program made is drawn again at the next render,
  // since the shell may have written over it meanwhile.
  void set_up_again();
  // What gives the terminal back without rendering (for the ends that
  // allow only a write): the whole screen as scroll region, the cursor
  // shown where the run left it. Empty when the terminal is not taken.
  // Valid until the next call.
  std::string_view give_back_bytes();

  // The bytes for the terminal, in order, since the last `clear_output`.
  std::string_view output() const { return output_; }
  void clear_output() { output_.clear(); }
  // The bytes are kept in room taken when the renderer is made; when they
  // would pass it, `send` is called first, to send them and clear them, so
  // that drawing takes no more memory. Without it the room grows.
  void send_when_full(std::function<void()> send) { send_full_ = std::move(send); }

 private:
  static constexpr int unknown = -1;

  // The first change of the screen sets the text area, every row but the
  // last, as the terminal's scroll region.
  void take();
  // Adds to the bytes for the terminal.
  void emit(std::string_view bytes);
  void render_cells();
  void move_to(int row, int column);
  void set_region(int top, int bottom);
  void put_glyph(int row, int column, int cell);
  void leave_at(int row, int column);
  std::ptrdiff_t index(int row, int column) const {
    return static_cast<std::ptrdiff_t>(row - 1) * columns_ + (column - 1);
  }
  bool on_screen(int row, int column) const;

  TerminalSequences sequences_;
  GlyphTable glyphs_;
  int rows_;
  int columns_;
  // The screen's cursor, where the next direct output goes.
  int cursor_row_;
  int cursor_column_;
  // Where the run left the screen: after the last cell it wrote, at the
  // start of the bottom row of a scroll, or where it placed the cursor,
  // whichever came last. The console moves its own cursor without telling
  // the screen, so an end that cannot ask it (a signal) still puts the
  // shell's next output after the run's text, not over it.
  int left_row_;
  int left_column_;
  // The cells as the program made them, and as the terminal shows them;
  // a byte, or `unknown`.
  std::vector<int> wanted_;
  std::vector<int> shown_;
  // Per row, the first and last column that may differ (0 when none).
  std::vector<int> changed_from_;
  std::vector<int> changed_to_;
  bool any_changed_ = false;
  // Where the terminal's own cursor stands; 0 when not known.
  int terminal_row_ = 0;
  int terminal_column_ = 0;
  int region_top_ = 0;
  int region_bottom_ = 0;
  bool taken_ = false;
  bool cursor_visible_ = true;
  std::string output_;
  std::function<void()> send_full_;
  std::string give_back_;
};

}  // namespace quillmar::linux_host
