// The entries of a host directory.
#pragma once

#include <string>
#include <vector>

#include "platform/dos.h"

namespace quillmar::posix {

// The names in `directory` ("" is the working directory), "." and ".."
// among them, in the host's order.
DosResult<std::vector<std::string>> list_directory(const std::string& directory);

}  // namespace quillmar::posix
