#include "console/percentage_text.h"

#include <cstdlib>

namespace quillmar {

std::string percentage_text(std::int32_t value) {
  std::string number = std::to_string(std::llabs(static_cast<long long>(value)));
  if (value < 0) number.insert(number.begin(), '-');
  constexpr std::size_t positions = 3;
  std::string text = number.size() <= positions
                         ? std::string(positions - number.size(), ' ') + number
                         : "%" + number;
  text += '%';
  return text;
}

}  // namespace quillmar
