// Host directories, held open by descriptor.
//
// A name is followed from directory to directory through descriptors, so
// that the directory a name was found in is the one its entry is opened,
// created or deleted in, even when the path to it changes meanwhile.
#pragma once

#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/linux/file_descriptor.h"

namespace quillmar::linux_host {

// Opens the directory `name` in `directory` (AT_FDCWD: the working
// directory) for looking names up in it. Only the right to search it is
// needed, not the right to list it.
DosResult<FileDescriptor> open_directory(int directory, const std::string& name);

// The names in `directory`, "." and ".." among them, in the host's order.
DosResult<std::vector<std::string>> list_directory(int directory);

}  // namespace quillmar::linux_host
