// The DOS directory search over a host directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"

namespace quillmar::linux_host {

// The entries of `directory` that a DOS search for `pattern` finds, in the
// order of their names. Each entry is matched, with DOS's wildcards, under
// its DOS name (known_name in host_path.h), the name it is found as; an
// entry that no DOS name reaches is never found. Hidden entries and
// directories are found only when `attributes` asks for them; ordinary and
// read-only files always. Entries that are neither files nor directories
// (devices, pipes, sockets) are never found.
DosResult<std::vector<FoundFile>> search_directory(int directory, std::string_view pattern,
                                                   std::uint8_t attributes);

}  // namespace quillmar::linux_host
