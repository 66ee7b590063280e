// The path prefix: the command tail as the program uses it.
#pragma once

#include <string_view>

#include "platform/dos.h"

namespace quillmar {

// Leading spaces skipped (only spaces: a tab stays), cut at the first CR or
// NUL, letters a to z upper-cased; every other byte as it stands. The user
// list's name is this prefix followed by "USER.LST", with nothing added.
Bytes path_prefix(std::string_view command_tail);

}  // namespace quillmar
