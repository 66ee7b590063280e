// A DOS file name taken apart: drive, root and parts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmar::posix {

struct DosName {
  char drive = 0;                  // the upper-cased drive letter, 0 when none is given
  bool from_root = false;          // the path begins with a separator
  std::vector<std::string> parts;  // never empty; a part may be empty
};

// Backslash and slash both separate parts. The name ends at a NUL, as DOS's
// zero-terminated names do.
DosName split_dos_name(std::string_view name);

}  // namespace quillmar::posix
