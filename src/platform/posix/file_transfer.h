// Reading, writing and positioning an open file. Errors come back as DOS
// extended errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/dos.h"
#include "platform/posix/handle_table.h"

namespace quillmar::posix {

// Reads at the file's position until `into` is full or the file ends; a
// device or pipe answers with what it has, as a DOS device read does. Only
// the end of the file makes a read short: an error after part of the bytes
// is the read's error.
DosResult<std::size_t> read_file(OpenFile& file, std::span<char> into);
// Writes at the file's position. A full disk or the largest file allowed
// ends the write with a short count, not an error; any other error is the
// write's error, even after part of the bytes. Zero bytes cut the file at
// its position.
DosResult<std::size_t> write_file(OpenFile& file, std::span<const char> bytes);
DosResult<std::uint32_t> seek_file(OpenFile& file, std::uint32_t position);
DosResult<std::uint32_t> seek_file_to_end(OpenFile& file);
// The file's length, its position untouched.
DosResult<std::uint32_t> file_size(OpenFile& file);

}  // namespace quillmar::posix
