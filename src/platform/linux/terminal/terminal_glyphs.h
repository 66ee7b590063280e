// The glyphs of code page 437 as a terminal shows them.
//
// Text-mode screen memory shows every byte as a picture, the control codes
// too; a terminal would obey them instead. Sending each byte as its glyph
// keeps any text, a user's name or a path included, from acting on the
// terminal.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quillmar::linux_host {

// The Unicode code point of the glyph code page 437 shows for `byte`; 0x00,
// a blank cell, is a space.
char32_t cp437_code_point(unsigned char byte);

// The bytes to send for each character cell.
class GlyphTable {
 public:
  // UTF-8 glyphs, or for a terminal that takes no UTF-8 the printable ASCII
  // characters as they are and '?' for every other byte (a space for 0x00).
  // Either way no glyph holds a control byte.
  explicit GlyphTable(bool utf8);

  std::string_view glyph(unsigned char byte) const { return glyphs_[byte]; }

 private:
  std::array<std::string, 256> glyphs_;
};

// True when the locale the environment names (LC_ALL, else LC_CTYPE, else
// LANG) uses UTF-8.
bool environment_locale_is_utf8();

}  // namespace quillmar::linux_host
