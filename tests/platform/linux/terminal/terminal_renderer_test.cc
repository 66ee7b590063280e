// The terminal renderer, read back through a small terminal of the test's
// own that obeys the sequences of an ANSI terminal and nothing else.
#include "platform/linux/terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/linux/terminal/terminal_glyphs.h"
#include "platform/linux/terminal/terminal_sequences.h"

namespace quillmar::linux_host {
namespace {

// Cells hold UTF-8 glyphs. Any byte or sequence it does not know is a fault
// of the renderer and is recorded.
class TestTerminal {
 public:
  // Starts with the cursor at 1,1 and the whole screen as scroll region. Row 1 begins with 'a',
  // row 2 with 'h', and as 7 and 26 share no factor, no two of 25 rows are alike, so a row moved
  // by mistake cannot pass for another.
  TestTerminal(int rows, int columns) : rows_(rows), columns_(columns), bottom_(rows) {
    for (int r = 0; r < rows; ++r) {
      cells_.emplace_back();
      for (int c = 0; c < columns; ++c) {
        // Distinct text everywhere: the shell's earlier output.
        cells_.back().push_back(std::string(1, static_cast<char>('a' + (r * 7 + c) % 26)));
      }
    }
  }

  // Each step returns the index of the next unread byte. Cursor, region and pending wrap carry
  // over from one call to the next, but a sequence cut between two calls is not joined, so the
  // bytes given must end on a whole one.
  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) i = step(bytes, i);
  }

  std::string row(int r) const {
    std::string text;
    for (const auto& cell : cells_[static_cast<std::size_t>(r - 1)]) text += cell;
    return text;
  }
  const std::string& cell(int r, int c) const {
    return cells_[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
  }
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  bool cursor_visible() const { return visible_; }
  int region_top() const { return top_; }
  int region_bottom() const { return bottom_; }
  int bells() const { return bells_; }
  const std::string& faults() const { return faults_; }

 private:
  std::size_t step(std::string_view bytes, std::size_t i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1b) return escape(bytes, i);
    if (byte == '\r') {
      column_ = 1;
      wrap_ = false;
    } else if (byte == '\n') {
      // The column stays as it is; only a carriage return brings it back to 1.
      line_feed();
    } else if (byte == '\a') {
      ++bells_;
    } else if (byte < 0x20 || byte == 0x7f) {
      // Backspace and tab land here too, so the renderer has to move the cursor by addresses and
      // line ends alone.
      faults_ += "control byte " + std::to_string(byte) + "; ";
    } else {
      // The lead byte gives the length of the glyph: 0xC3 means two bytes, 0xE2 three. One glyph
      // fills one cell however many bytes it has.
      std::size_t length = byte < 0x80 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
      print(std::string(bytes.substr(i, length)));
      return i + length;
    }
    return i + 1;
  }

  // Reads an optional '?', then numbers parted by semicolons, then one final byte, and returns the
  // index after it. Only showing or hiding the cursor, cursor addressing with two numbers and the
  // scroll region are obeyed; the rest is noted in faults_.
  std::size_t escape(std::string_view bytes, std::size_t i) {
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      faults_ += "escape; ";
      return i + 1;
    }
    std::size_t j = i + 2;
    const bool private_mode = j < bytes.size() && bytes[j] == '?';
    if (private_mode) ++j;
    // Starts with one 0, so that digits always have a number to go to. "5;18" runs 0, 5, then a
    // new 0, then 1 and 18, which leaves 5 and 18.
    std::vector<int> numbers{0};
    for (; j < bytes.size() &&
           (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';');
         ++j) {
      if (bytes[j] == ';') {
        numbers.push_back(0);
      } else {
        numbers.back() = numbers.back() * 10 + (bytes[j] - '0');
      }
    }
    if (j >= bytes.size()) {
      faults_ += "cut sequence; ";
      // This is the end of the bytes, so the loop in feed stops.
      return j;
    }
    const char final = bytes[j];
    if (private_mode && numbers == std::vector<int>{25} && (final == 'l' || final == 'h')) {
      visible_ = final == 'h';
    } else if (!private_mode && final == 'H' && numbers.size() == 2) {
      // An address beyond the edge lands on the edge, as on a real terminal.
      row_ = std::clamp(numbers[0], 1, rows_);
      column_ = std::clamp(numbers[1], 1, columns_);
      wrap_ = false;
    } else if (!private_mode && final == 'r' && numbers.size() <= 2) {
      // Without parameters: the whole screen as it stands.
      const bool whole = numbers.size() == 1 && j == i + 2;
      if (!whole && numbers.size() != 2) faults_ += "region of one row; ";
      top_ = whole ? 1 : numbers[0];
      bottom_ = whole ? rows_ : numbers[1];
      // Setting the region sends the cursor to 1,1, as a VT100 does. A renderer that reckoned with
      // the old place would draw its next text in the wrong cell.
      row_ = column_ = 1;
      wrap_ = false;
    } else {
      faults_ += "sequence " + std::string(bytes.substr(i + 1, j - i)) + "; ";
    }
    return j + 1;
  }

  void print(const std::string& glyph) {
    // The wrap is delayed: a glyph in the last column leaves the cursor there, and only the next
    // glyph moves to a new line. With 40 columns the 40th glyph scrolls nothing, but the 41st does
    // if the row is the region's last.
    if (wrap_) {
      column_ = 1;
      line_feed();
    }
    cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = glyph;
    if (column_ == columns_) {
      wrap_ = true;
    } else {
      ++column_;
    }
  }

  // Scrolls only from the bottom row of the region. Below the region the cursor moves down until
  // the last row and stays there, so with a region of 1 to 24 a line feed on row 25 changes no
  // text.
  void line_feed() {
    wrap_ = false;
    if (row_ != bottom_) {
      if (row_ < rows_) ++row_;
      return;
    }
    // Rows count from 1 and the vector from 0, so cells_[r] is the row below row r. Going
    // downwards, each row is read before it is overwritten, and the top one is lost.
    for (int r = top_; r < bottom_; ++r) {
      cells_[static_cast<std::size_t>(r - 1)] = cells_[static_cast<std::size_t>(r)];
    }
    cells_[static_cast<std::size_t>(bottom_ - 1)].assign(static_cast<std::size_t>(columns_), " ");
  }

  int rows_;
  int columns_;
  std::vector<std::vector<std::string>> cells_;
  int row_ = 1;
  int column_ = 1;
  bool wrap_ = false;
  int top_ = 1;
  int bottom_;
  bool visible_ = true;
  int bells_ = 0;
  std::string faults_;
};

constexpr ScreenInfo screen_25x80{.rows = 25, .columns = 80, .cursor_row = 5, .cursor_column = 1};

TerminalRenderer utf8_renderer(ScreenInfo start = screen_25x80) {
  return TerminalRenderer(ansi_sequences(), GlyphTable(true), start);
}

// Columns are passed on unchecked, even below 1 or past the right edge; leaving those out is up to
// the renderer.
void put_text(TerminalRenderer& renderer, int row, int column, std::string_view text) {
  for (const char c : text) renderer.put(row, column++, c);
}

// Renders into the test terminal and starts the next output afresh.
void show(TerminalRenderer& renderer, TestTerminal& terminal) {
  renderer.render();
  terminal.feed(renderer.output());
  renderer.clear_output();
}

TEST(TerminalRendererTest, DrawsOnlyWhatTheProgramWroteAndKeepsTheLastRow) {
  TestTerminal terminal(25, 80);
  const std::string above = terminal.row(4);
  const std::string own = terminal.row(5);
  const std::string last = terminal.row(25);
  TerminalRenderer renderer = utf8_renderer();
  renderer.hide_cursor();
  put_text(renderer, 5, 1, "Reading :      - ");
  put_text(renderer, 5, 11, " 33%");
  put_text(renderer, 5, 17, " 1 ");
  show(renderer, terminal);
  // The three writes overlap into 19 columns. From column 20 on the shell's letters must remain,
  // since the program never wrote there.
  EXPECT_EQ(terminal.row(5), "Reading :  33% - 1 " + own.substr(19));
  EXPECT_EQ(terminal.row(4), above);
  EXPECT_EQ(terminal.row(25), last);
  EXPECT_FALSE(terminal.cursor_visible());
  EXPECT_EQ(terminal.region_top(), 1);
  // The region ends above row 25, which keeps that row out of every scroll.
  EXPECT_EQ(terminal.region_bottom(), 24);
  EXPECT_EQ(terminal.faults(), "");
}

TEST(TerminalRendererTest, SendsNothingWhenNothingChangedAndLittleForAnUpdate) {
  TestTerminal terminal(25, 80);
  TerminalRenderer renderer = utf8_renderer();
  renderer.hide_cursor();
  put_text(renderer, 5, 1, "Reading : 100% - 9 ");
  show(renderer, terminal);
  put_text(renderer, 5, 11, "100%");  // the same text again
  // Writing a character that is already shown is no change, so the render must give no bytes at
  // all.
  renderer.render();
  EXPECT_EQ(renderer.output(), "");
  put_text(renderer, 5, 17, " 10 ");
  renderer.render();
  // Only columns 18 to 20 differ: '9' becomes '1', a space becomes '0' and a shell letter becomes
  // a space. One address, ESC [5;18H, takes 7 bytes and the text 3, which is 10 in all.
  EXPECT_LE(renderer.output().size(), 12u) << renderer.output();
  terminal.feed(renderer.output());
  EXPECT_EQ(terminal.row(5).substr(0, 20), "Reading : 100% - 10 ");
}

TEST(TerminalRendererTest, EveryByteShowsAsItsGlyphAndNoneControlsTheTerminal) {
  TestTerminal terminal(25, 80);
  TerminalRenderer renderer = utf8_renderer();
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // 64 bytes to a row: 0x7f is 127 and goes to row 2, column 64; 0xe1 is 225 and goes to row 4,
  // column 34.
  for (int b = 0; b < 256; ++b)
    renderer.put(1 + b / 64, 1 + b % 64, all[static_cast<std::size_t>(b)]);
  show(renderer, terminal);
  EXPECT_EQ(terminal.faults(), "");
  // Byte 0x07 put on the screen is a picture, not a bell.
  EXPECT_EQ(terminal.bells(), 0);
  EXPECT_EQ(terminal.cell(1, 1), " ");
  EXPECT_EQ(terminal.cell(1, 1 + 0x07), "\u2022");
  EXPECT_EQ(terminal.cell(1, 1 + 0x1b), "\u2190");
  EXPECT_EQ(terminal.cell(2, 1 + 0x7f - 64), "\u2302");
  EXPECT_EQ(terminal.cell(4, 1 + 0xe1 - 192), "\u00df");
}

// The reference: the screen as the operations leave it, cell by cell, with
// the terminal's own text wherever the program did not write.
class ReferenceScreen {
 public:
  // Copies the terminal's cells, so it has to be built before the renderer's first bytes are fed
  // to the terminal; later output does not reach it.
  explicit ReferenceScreen(const TestTerminal& start, int rows, int columns)
      : columns_(columns), glyphs_(true) {
    for (int r = 1; r <= rows; ++r) {
      rows_.emplace_back();
      for (int c = 1; c <= columns; ++c) rows_.back().push_back(start.cell(r, c));
    }
  }
  // Takes only places on the screen: unlike the renderer, it indexes without leaving anything out.
  void put(int row, int column, char c) {
    rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] =
        std::string(glyphs_.glyph(static_cast<unsigned char>(c)));
  }
  void scroll_up(int top, int bottom) {
    for (int r = top; r < bottom; ++r)
      rows_[static_cast<std::size_t>(r - 1)] = rows_[static_cast<std::size_t>(r)];
    rows_[static_cast<std::size_t>(bottom - 1)].assign(static_cast<std::size_t>(columns_), " ");
  }
  std::string row(int r) const {
    std::string text;
    for (const auto& cell : rows_[static_cast<std::size_t>(r - 1)]) text += cell;
    return text;
  }

 private:
  int columns_;
  GlyphTable glyphs_;
  std::vector<std::vector<std::string>> rows_;
};

// Applies the same random operations to the renderer and to the reference. Many of them pile up
// between two renders, so writes before and after a scroll have to be combined correctly, and
// every row is compared after each render.
TEST(TerminalRendererTest, EveryRenderShowsExactlyWhatTheOperationsMadeSoFar) {
  for (const int columns : {40, 80, 132}) {
    const int rows = 25;
    TestTerminal terminal(rows, columns);
    ReferenceScreen reference(terminal, rows, columns);
    TerminalRenderer renderer =
        utf8_renderer({.rows = rows, .columns = columns, .cursor_row = 20, .cursor_column = 1});
    // The seed is fixed by the width, so a failing step comes back in the next run.
    std::mt19937 random(static_cast<std::uint32_t>(columns));
    for (int step = 0; step < 3000; ++step) {
      const auto choice = random() % 100;
      // About 3 steps in 100 scroll, 7 render and compare, and 90 write one character.
      if (choice < 3) {
        renderer.scroll_up(1, rows - 1);
        reference.scroll_up(1, rows - 1);
      } else if (choice < 10) {
        show(renderer, terminal);
        for (int r = 1; r <= rows; ++r)
          ASSERT_EQ(terminal.row(r), reference.row(r)) << step << " row " << r;
      } else {
        // Mostly the few rows near the bottom, as the program writes.
        const int row = rows - 1 - static_cast<int>(random() % 6);
        const int column = 1 + static_cast<int>(random() % static_cast<unsigned>(columns));
        const char c = static_cast<char>(random() % 256);
        renderer.put(row, column, c);
        reference.put(row, column, c);
      }
    }
    // Brings out what was done since the last random render, so that the final steps are checked
    // too.
    show(renderer, terminal);
    for (int r = 1; r <= rows; ++r)
      EXPECT_EQ(terminal.row(r), reference.row(r)) << columns << " row " << r;
    EXPECT_EQ(terminal.faults(), "");
  }
}

// Runs of characters, partly off the screen too, against the same
// characters put one by one: the same bytes at every render.
TEST(TerminalRendererTest, AWrittenRunRendersAsItsCharactersPutOneByOne) {
  const int rows = 25;
  const int columns = 40;
  TerminalRenderer written =
      utf8_renderer({.rows = rows, .columns = columns, .cursor_row = 20, .cursor_column = 1});
  TerminalRenderer put =
      utf8_renderer({.rows = rows, .columns = columns, .cursor_row = 20, .cursor_column = 1});
  std::mt19937 random(7);
  for (int step = 0; step < 2000; ++step) {
    const int row = static_cast<int>(random() % (rows + 2));  // 0 and 26 are off the screen
    // Columns run from -3 to 44 on a screen of 40, and a run has 0 to 11 characters, so some begin
    // before the left edge, some cross the right one and some are empty.
    const int column = static_cast<int>(random() % (columns + 8)) - 3;
    std::string text(random() % 12, ' ');
    for (char& c : text) c = static_cast<char>(random() % 256);
    written.write(row, column, text);
    put_text(put, row, column, text);
    // Rendering only at every tenth step lets several runs overlap first. The bytes are compared,
    // not just the picture, so both ways must leave the same changes pending.
    if (step % 10 == 0) {
      written.render();
      put.render();
      ASSERT_EQ(written.output(), put.output()) << step;
      written.clear_output();
      put.clear_output();
    }
  }
}

TEST(TerminalRendererTest, ScrollingAtStartMovesTheRowsAboveAndLeavesTheLastRow) {
  TestTerminal terminal(25, 80);
  const std::string row24 = terminal.row(24);
  const std::string row25 = terminal.row(25);
  TerminalRenderer renderer =
      utf8_renderer({.rows = 25, .columns = 80, .cursor_row = 25, .cursor_column = 1});
  renderer.hide_cursor();
  // The scroll comes before the program has written anything, so the rows that move are the
  // shell's, whose text the renderer does not know. The terminal has to move them itself, within a
  // region that leaves out row 25.
  renderer.scroll_up(1, 24);
  put_text(renderer, 24, 1, "x");
  show(renderer, terminal);
  EXPECT_EQ(terminal.row(23), row24);
  EXPECT_EQ(terminal.row(24), "x" + std::string(79, ' '));
  EXPECT_EQ(terminal.row(25), row25);
}

TEST(TerminalRendererTest, DirectOutputIsTrackedThroughLineEndsScrollsAndWraps) {
  TestTerminal terminal(25, 40);
  const std::string row25 = terminal.row(25);
  TerminalRenderer renderer =
      utf8_renderer({.rows = 25, .columns = 40, .cursor_row = 24, .cursor_column = 1});
  renderer.hide_cursor();
  put_text(renderer, 24, 1, "Reading :  50% - 1 ");
  // Direct output starts at the screen's cursor: the 19 characters written above end at column 19,
  // so the report follows at 20.
  renderer.set_cursor(24, 20);
  const std::string report = "\r\nDisk full in module QUILLMAR at address 1234:0042\r\n\a";
  for (const char c : report) {
    // Fed after every single character, because each one's output has to be complete by itself and
    // leave the terminal where the renderer believes it to be.
    renderer.direct_output(c);
    terminal.feed(renderer.output());
    renderer.clear_output();
  }
  // The report took three rows at the bottom of the text area: its line end
  // scrolled once, its text wrapped after column 40 and its last line end
  // scrolled again.
  EXPECT_EQ(terminal.row(21).substr(0, 19), "Reading :  50% - 1 ");
  EXPECT_EQ(terminal.row(22), "Disk full in module QUILLMAR at address ");
  EXPECT_EQ(terminal.row(23), "1234:0042" + std::string(31, ' '));
  EXPECT_EQ(terminal.row(24), std::string(40, ' '));
  EXPECT_EQ(terminal.row(25), row25);
  // Through direct output the bell does ring, unlike the same byte put on the screen.
  EXPECT_EQ(terminal.bells(), 1);
  const ScreenInfo info = renderer.info();
  // The renderer's own count of the cursor must agree with the terminal's, which is read after
  // giving back.
  EXPECT_EQ(info.cursor_row, 24);
  EXPECT_EQ(info.cursor_column, 1);
  renderer.give_back();
  terminal.feed(renderer.output());
  EXPECT_TRUE(terminal.cursor_visible());
  EXPECT_EQ(terminal.cursor_row(), 24);
  EXPECT_EQ(terminal.cursor_column(), 1);
  EXPECT_EQ(terminal.region_top(), 1);
  // The region is the whole screen again, so the shell can scroll its last row.
  EXPECT_EQ(terminal.region_bottom(), 25);
  EXPECT_EQ(terminal.faults(), "");
}

TEST(TerminalRendererTest, DirectOutputMovesTheCursorAsTheConsoleDeviceDoes) {
  struct Case {
    const char* text;
    int row;
    int column;
  };
  // All start at row 10, column 5. A line feed keeps the column; three backspaces take 7 to 4; tab
  // stops are at 9, 17 and so on, so "a\ta" goes from 5 to 6, 9 and 10. The bell moves nothing.
  const Case cases[] = {
      {"ab", 10, 7}, {"ab\r", 10, 1},  {"ab\n", 11, 7}, {"ab\b\b\b", 10, 4},
      {"\t", 10, 9}, {"a\ta", 10, 10}, {"\a", 10, 5},
  };
  for (const Case& c : cases) {
    TerminalRenderer renderer = utf8_renderer();
    renderer.set_cursor(10, 5);
    for (const char* p = c.text; *p != '\0'; ++p) renderer.direct_output(*p);
    EXPECT_EQ(renderer.info().cursor_row, c.row) << c.text;
    EXPECT_EQ(renderer.info().cursor_column, c.column) << c.text;
  }
}

TEST(TerminalRendererTest, GivingBackShowsTheCursorAtTheScreensCursorOnce) {
  TestTerminal terminal(25, 80);
  TerminalRenderer renderer = utf8_renderer();
  renderer.hide_cursor();
  put_text(renderer, 5, 1, "text");
  renderer.set_cursor(6, 1);
  // No render came before: giving back has to send the pending text itself, and only then place
  // and show the cursor.
  renderer.give_back();
  terminal.feed(renderer.output());
  renderer.clear_output();
  EXPECT_EQ(terminal.row(5).substr(0, 4), "text");
  EXPECT_TRUE(terminal.cursor_visible());
  EXPECT_EQ(terminal.cursor_row(), 6);
  EXPECT_EQ(terminal.cursor_column(), 1);
  EXPECT_EQ(terminal.region_bottom(), 25);
  // With the terminal already given back, a second call must send nothing, or it would move a
  // cursor that belongs to the shell by now.
  renderer.give_back();
  EXPECT_EQ(renderer.output(), "");
}

TEST(TerminalRendererTest, SetsTheTerminalUpAgainAfterAStop) {
  TestTerminal terminal(25, 80);
  TerminalRenderer renderer = utf8_renderer();
  renderer.hide_cursor();
  put_text(renderer, 5, 1, "Reading :  33% - 1 ");
  show(renderer, terminal);
  // Stopped: the terminal got its own region and cursor back, and the shell
  // wrote over the progress line.
  terminal.feed(std::string(renderer.give_back_bytes()) + "\x1b[5;1Hstopped   ");
  // Makes sure the bytes for giving back took effect; otherwise the hidden cursor checked below
  // could be left over from before.
  ASSERT_TRUE(terminal.cursor_visible());
  // The program's text has not changed since the last render, so a plain render would send
  // nothing. This makes the renderer stop relying on what it sent earlier, so that text, region
  // and hidden cursor all go out again.
  renderer.set_up_again();
  show(renderer, terminal);
  EXPECT_EQ(terminal.row(5).substr(0, 19), "Reading :  33% - 1 ");
  EXPECT_FALSE(terminal.cursor_visible());
  EXPECT_EQ(terminal.region_bottom(), 24);
  EXPECT_EQ(terminal.faults(), "");
}

// A frame larger than the room kept for the terminal's bytes goes out in
// parts as it is drawn, none larger than that room, which never grows: the
// same bytes, in the same order, as when the room may grow.
TEST(TerminalRendererTest, AFrameLargerThanItsRoomGoesOutInPartsOfThatRoom) {
  // Rows 1 to 59 each get 150 and 40 glyphs of three bytes, 570 bytes a row and 33,630 in all
  // before any cursor address.
  constexpr ScreenInfo large{.rows = 60, .columns = 200, .cursor_row = 1, .cursor_column = 1};
  TerminalRenderer whole = utf8_renderer(large);
  TerminalRenderer parted = utf8_renderer(large);
  std::vector<std::string> parts;
  // The callback has to take the bytes and then empty the output, since the renderer goes on
  // drawing into the same room afterwards.
  parted.send_when_full([&] {
    parts.emplace_back(parted.output());
    parted.clear_output();
  });
  for (TerminalRenderer* renderer : {&whole, &parted}) {
    renderer->hide_cursor();
    for (int row = 1; row < large.rows; ++row) {
      // Glyphs of three bytes each, and a gap now and then that the cursor
      // crosses by an address.
      renderer->write(row, 1, std::string(150, '\xB0'));
      renderer->write(row, 160, std::string(40, '\x01'));
    }
    renderer->render();
  }
  // Without at least two parts the frame would have fitted, and the comparison below would show
  // nothing about splitting.
  ASSERT_GT(parts.size(), 1u);
  std::string joined;
  for (const std::string& part : parts) {
    EXPECT_LE(part.size(), TerminalRenderer::output_room) << "a part outgrew the room";
    joined += part;
  }
  // The end of the frame does not fill the room, so no callback takes it; it is still in the
  // output after the render.
  joined += parted.output();
  EXPECT_EQ(joined, whole.output());
}

TEST(TerminalRendererTest, NothingIsSentBeforeTheFirstChange) {
  TerminalRenderer renderer = utf8_renderer();
  // Moving the screen's cursor alone is not a change to draw. As the terminal was never set up,
  // there is nothing to give back either.
  renderer.set_cursor(3, 3);
  renderer.render();
  renderer.give_back();
  EXPECT_EQ(renderer.output(), "");
}

}  // namespace
}  // namespace quillmar::linux_host
