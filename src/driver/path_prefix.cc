#include "driver/path_prefix.h"

#include "platform/dos_name.h"

namespace quillmar {

Bytes path_prefix(std::string_view command_tail) {
  const std::size_t start = command_tail.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  std::string_view rest = command_tail.substr(start);
  rest = rest.substr(0, rest.find_first_of(std::string_view("\r\0", 2)));
  return upper_case(rest);
}

}  // namespace quillmar
