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
DosResult<std::uint32_t> seek_file_to_end(OpenFile& file);

// The seek of a file that is not positioned: the host offset's.
DosResult<std::uint32_t> seek_host_offset(OpenFile& file, std::uint32_t position);
// The length of a file that is not positioned, as DOS measures every file.
DosResult<std::uint32_t> size_by_seeking(OpenFile& file);
// The length the host gives a regular file.
DosResult<std::uint32_t> host_size(int fd);

// A seek and a length asked once a record: inline for a positioned file,
// whose seek only notes the position.
inline DosResult<std::uint32_t> seek_file(OpenFile& file, std::uint32_t position) {
  if (!file.positioned) return seek_host_offset(file, position);
  file.position = position;
  return {DosError::none, position};
}
// The file's length, its position untouched.
inline DosResult<std::uint32_t> file_size(OpenFile& file) {
  return file.positioned ? host_size(file.fd) : size_by_seeking(file);
}

}  // namespace quillmar::posix
