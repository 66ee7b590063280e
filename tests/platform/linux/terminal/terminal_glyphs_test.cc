// The code page 437 glyphs and the locale they are sent for.
#include "platform/linux/terminal/terminal_glyphs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace quillmar::linux_host {
namespace {

// Checks how a code page 437 byte becomes a code point, how GlyphTable turns it into the bytes to
// send, and how the environment decides between UTF-8 and plain ASCII. The first tests work on
// fixed tables and hold no state. The last one changes the locale variables of the whole process
// and puts them back before it ends.
TEST(Cp437GlyphsTest, ControlCodesAndHighBytesShowAsTheirPictures) {
  const std::pair<unsigned char, char32_t> table[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x08, U'\u25D8'}, {0x0A, U'\u25D9'},
      {0x0D, U'\u266A'}, {0x1B, U'\u2190'}, {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},
      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9B, U'\u00A2'}, {0xB3, U'\u2502'},
      {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xE3, U'\u03C0'}, {0xFE, U'\u25A0'},
      {0xFF, U'\u00A0'},
  };
  for (const auto& [byte, code] : table) EXPECT_EQ(cp437_code_point(byte), code) << int{byte};
}

TEST(Cp437GlyphsTest, Utf8GlyphsHoldNoControlByte) {
  const GlyphTable glyphs(true);
  EXPECT_EQ(glyphs.glyph(0xE1), "\xC3\x9F");
  EXPECT_EQ(glyphs.glyph(0x1B), "\xE2\x86\x90");
  EXPECT_EQ(glyphs.glyph(0x00), " ");
  EXPECT_EQ(glyphs.glyph('A'), "A");
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end.
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const char32_t code = cp437_code_point(byte);
    // Neither a C0 nor a C1 control nor DEL.
    EXPECT_TRUE(code >= 0x20 && code != 0x7F && (code < 0x80 || code >= 0xA0)) << b;
    EXPECT_FALSE(glyphs.glyph(byte).empty()) << b;
  }
}

TEST(Cp437GlyphsTest, WithoutUtf8OnlyPrintableAsciiGoesOut) {
  const GlyphTable glyphs(false);
  // Bytes outside printable ASCII become a question mark, so every byte still fills one column;
  // 0x00 is a space because its picture is blank.
  const std::pair<unsigned char, const char*> table[] = {
      {0x00, " "}, {0x07, "?"}, {0x1B, "?"}, {0x20, " "}, {0x41, "A"},
      {0x7E, "~"}, {0x7F, "?"}, {0x80, "?"}, {0xE1, "?"}, {0xFF, "?"},
  };
  for (const auto& [byte, text] : table) EXPECT_EQ(glyphs.glyph(byte), text) << int{byte};
}

TEST(Cp437GlyphsTest, TheLocaleIsTakenFromTheFirstVariableSet) {
  struct Case {
    const char* all;
    const char* ctype;
    const char* lang;
    bool utf8;
  };
  // LC_ALL decides before LC_CTYPE, and that before LANG: "C" in LC_ALL beats a UTF-8 LANG, and a
  // UTF-8 LC_CTYPE beats "C" in LANG. Both spellings, UTF-8 and utf8, count.
  const Case cases[] = {
      {"", "", "en_US.UTF-8", true},
      {"", "", "C.utf8", true},
      {"", "", "C", false},
      {"", "", "", false},
      {"C", "", "en_US.UTF-8", false},
      {"", "de_DE.UTF-8", "C", true},
      {"en_GB.ISO-8859-1", "", "", false},
  };
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::string saved[3];
  bool had[3];
  // The values are copied, as setenv may make getenv's pointers stale, and had keeps an unset
  // variable apart from an empty one.
  for (int i = 0; i < 3; ++i) {
    const char* value = ::getenv(names[i]);
    had[i] = value != nullptr;
    if (had[i]) saved[i] = value;
  }
  for (const Case& c : cases) {
    const char* values[] = {c.all, c.ctype, c.lang};
    for (int i = 0; i < 3; ++i) ::setenv(names[i], values[i], 1);
    // An ASSERT here would leave the test before the variables are put back.
    EXPECT_EQ(environment_locale_is_utf8(), c.utf8) << c.all << "|" << c.ctype << "|" << c.lang;
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i]) {
      ::setenv(names[i], saved[i].c_str(), 1);
    } else {
      ::unsetenv(names[i]);
    }
  }
}

}  // namespace
}  // namespace quillmar::linux_host
