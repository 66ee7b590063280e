// Reading, writing and positioning an open file. Errors come back as DOS
// extended errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/dos.h"
#include "platform/windows/open_file.h"

namespace quillmar::windows {

// Reads at the file's position until `into` is full or the file ends; a
// pipe or device answers with what it has, as a DOS device read does.
DosResult<std::size_t> read_file(OpenFile& file, std::span<char> into);
// Writes at the file's position. A full disk ends the write with a short
// count, not an error. Zero bytes cut the file at its position.
DosResult<std::size_t> write_file(OpenFile& file, std::span<const char> bytes);
DosResult<std::uint32_t> seek_file(OpenFile& file, std::uint32_t position);
DosResult<std::uint32_t> seek_file_to_end(OpenFile& file);
// The file's length, its position untouched.
DosResult<std::uint32_t> file_size(OpenFile& file);

}  // namespace quillmar::windows
