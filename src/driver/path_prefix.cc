/*
 * typed_argument returns a view into the caller's tail, which must outlive it; path_prefix returns
 * bytes of its own.
 */
#include "driver/path_prefix.h"

#include "platform/names/dos_name.h"

namespace quillmar {

std::string_view typed_argument(std::string_view command_tail) {
  const std::size_t start = command_tail.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  const std::string_view rest = command_tail.substr(start);
  // The explicit length 2 keeps the NUL in the set.
  return rest.substr(0, rest.find_first_of(std::string_view("\r\0", 2)));
}

Bytes path_prefix(std::string_view command_tail) {
  return upper_case(typed_argument(command_tail));
}

}  // namespace quillmar
