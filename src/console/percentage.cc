#include "console/percentage_text.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace quillmar {

std::string percentage_text(std::int32_t value) {
  char number[12];
  char* const end = std::to_chars(std::begin(number), std::end(number), value).ptr;
  const auto length = static_cast<std::size_t>(end - number);
  constexpr std::size_t positions = 3;
  if (length <= positions) {
    // Right-aligned in the template's three positions, then its "%".
    char text[positions + 1] = {' ', ' ', ' ', '%'};
    std::copy(number, end, text + positions - length);
    return std::string(text, sizeof text);
  }
  // Too wide: the overflow marker, every digit, then the template's "%".
  std::string text(1, '%');
  text.append(number, end);
  text += '%';
  return text;
}

}  // namespace quillmar
