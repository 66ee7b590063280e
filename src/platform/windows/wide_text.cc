/*
 * Converts between code page 437 and UTF-16 by Win32's own tables; both ways to wide share one
 * helper and differ only in its flags.
 */
#include "platform/windows/wide_text.h"

#include <windows.h>

namespace quillmar::windows {
namespace {

constexpr UINT code_page_437 = 437;

std::wstring to_wide(std::string_view bytes, DWORD flags) {
  // Win32 fails on a length of zero, so empty text is answered here.
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  std::wstring wide(bytes.size(), L'\0');
  // Code page 437 has one character for every byte, so the sizes match.
  const int made =
      ::MultiByteToWideChar(code_page_437, flags, bytes.data(), size, wide.data(), size);
  // A failed call returns 0 and gives an empty string, not a run of NULs.
  wide.resize(made > 0 ? static_cast<std::size_t>(made) : 0);
  return wide;
}

}  // namespace

std::wstring wide_from_cp437(std::string_view bytes) { return to_wide(bytes, 0); }

std::wstring cp437_glyphs(std::string_view bytes) { return to_wide(bytes, MB_USEGLYPHCHARS); }

std::string cp437_from_wide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // Without a buffer the call only counts the bytes needed.
  const int needed =
      ::WideCharToMultiByte(code_page_437, 0, text.data(), size, nullptr, 0, "?", nullptr);
  std::string bytes(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
  ::WideCharToMultiByte(code_page_437, 0, text.data(), size, bytes.data(), needed, "?", nullptr);
  return bytes;
}

bool fits_cp437(std::wstring_view text) {
  if (text.empty()) return true;
  // Set when a character has to become '?'; a '?' in the text itself does not count.
  BOOL lossy = FALSE;
  const int size = static_cast<int>(text.size());
  ::WideCharToMultiByte(code_page_437, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, "?",
                        &lossy);
  return !lossy;
}

}  // namespace quillmar::windows
