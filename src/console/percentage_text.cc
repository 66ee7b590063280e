/*
 * Formats a percentage in three positions, or whole behind a marker when wider: 7 gives "  7%",
 * 1000 gives "%1000%".
 */
#include "console/percentage_text.h"

#include <charconv>
#include <cstdlib>

namespace quillmar {

std::string percentage_text(std::int32_t value) {
  // Room for the longest value, -2147483648, at eleven characters.
  char number[12];
  char* const end = std::to_chars(number, number + sizeof number, value).ptr;
  const auto length = static_cast<std::size_t>(end - number);
  constexpr std::size_t positions = 3;
  std::string text;
  if (length <= positions) {
    text.assign(positions - length, ' ');
  } else {
    text = '%';  // the overflow marker
  }
  text.append(number, end);
  text += '%';
  return text;
}

}  // namespace quillmar
