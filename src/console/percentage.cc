#include "console/percentage.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>

namespace quillmar {

std::int32_t percentage(std::int32_t bytes_read, std::int32_t list_length) {
  // The list was measured non-empty, but it can be cut by another program
  // before its length is taken; nothing has been read of it then.
  if (list_length == 0) return 0;
  const std::int64_t numerator = std::int64_t{bytes_read} * 100;
  const std::int64_t denominator = list_length;
  std::int64_t quotient = numerator / denominator;
  const std::int64_t twice_remainder = 2 * (numerator % denominator);
  // Division truncates toward zero; step away from zero past the half, and
  // at exactly the half only onto an even quotient.
  const bool negative = (numerator < 0) != (denominator < 0);
  const std::int64_t magnitude_remainder = twice_remainder < 0 ? -twice_remainder : twice_remainder;
  const std::int64_t magnitude_divisor = denominator < 0 ? -denominator : denominator;
  if (magnitude_remainder > magnitude_divisor ||
      (magnitude_remainder == magnitude_divisor && quotient % 2 != 0)) {
    quotient += negative ? -1 : 1;
  }
  return static_cast<std::int32_t>(quotient);
}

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
