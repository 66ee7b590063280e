// The control sequences the screen needs from the terminal.
#pragma once

#include <string>

namespace quillmar::linux_host {

// Parameterised sequences are terminfo strings, formatted when used.
struct TerminalSequences {
  std::string address_cursor;  // cup: row and column, from 0
  std::string scroll_region;   // csr: top and bottom row, from 0
  std::string scroll_text_up;  // ind: at the region's bottom row, scrolls it up
  // civis and cnorm; both empty when the entry lacks either, since a
  // cursor hidden must be shown again.
  std::string hide_cursor;
  std::string show_cursor;
  // u7: asks where the cursor is; the answer is "ESC [ row ; column R".
  std::string cursor_report;
  // The whole screen as scroll region for the terminal's size as it stands,
  // also after a resize: the region sequence without parameters, when the
  // terminal takes the ANSI one; else empty.
  std::string reset_region;
  // The terminal places its cursor, sets a scroll region and reports where
  // its cursor stands, so the screen can be drawn on it; a terminal that
  // lacks any of them gets plain text.
  bool draws_screen = true;

  // Rows and columns from 1, as the screen counts them.
  std::string cursor_to(int row, int column) const;
  std::string region(int top, int bottom) const;
  // The whole screen as scroll region: `reset_region`, else rows 1 to
  // `rows` (the size the program knows).
  std::string whole_screen_region(int rows) const;
};

// What a VT100 or ANSI terminal takes: the sequences used when the terminal
// type is unknown.
TerminalSequences ansi_sequences();

// What terminfo tells of the terminal type in TERM.
struct TerminalEntry {
  TerminalSequences sequences;
  // The entry's lines and cols (rows and columns); 0 when it has none.
  int height = 0;
  int width = 0;
};

// The entry for the terminal open on `fd`: only the sequences it has. An
// unknown type gives the ANSI sequences. An entry without a cursor report
// whose cursor addressing is the VT100's gets the VT100's report, which the
// terminals of that family answer whether their entries tell it or not; an
// entry whose report has another form has none the program can read. A
// missing scroll forward is a line feed. Padding delays are dropped: no
// terminal still in use needs them.
TerminalEntry terminal_entry(int fd);

// `sequence` without its terminfo padding ("$<5>", "$<2*/>").
std::string without_padding(const std::string& sequence);

}  // namespace quillmar::linux_host
