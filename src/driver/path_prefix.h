// The path prefix: the command tail as the program uses it.
#pragma once

#include <string_view>

#include "platform/dos.h"

namespace quillmar {

// The argument as it was typed: the command tail with its leading spaces
// skipped (only spaces: a tab stays), cut at the first CR or NUL.
std::string_view typed_argument(std::string_view command_tail);

// The typed argument with letters a to z upper-cased; every other byte as it
// stands. The user list's name is this prefix followed by "USER.LST", with
// nothing added.
Bytes path_prefix(std::string_view command_tail);

}  // namespace quillmar
