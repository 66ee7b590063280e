// The program's texts are code page 437 bytes; Win32's wide calls take
// UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace quillmar::windows {

// A name or text of the program as UTF-16, each byte its code page 437
// character.
std::wstring wide_from_cp437(std::string_view bytes);

// A host text in code page 437; a character the code page lacks is '?'.
std::string cp437_from_wide(std::wstring_view text);

// True when every character of `text` has its own byte in code page 437, so
// that the name comes back to the same host entry.
bool fits_cp437(std::wstring_view text);

// The glyph of every byte, as text-mode screen memory shows it: the control
// bytes as pictures too, so that nothing written can act on the console.
std::wstring cp437_glyphs(std::string_view bytes);

}  // namespace quillmar::windows
