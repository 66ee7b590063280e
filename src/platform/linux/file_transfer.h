// Reading, writing and positioning an open file. Errors come back as DOS
// extended errors.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/dos.h"
#include "platform/host/dos_positions.h"
#include "platform/linux/open_file.h"

namespace quillmar::linux_host {

// Reads at the file's position until `into` is full or the file ends; a
// device or pipe answers with what it has, as a DOS device read does. Only
// the end of the file makes a read short: an error after part of the bytes
// is the read's error.
DosResult<std::size_t> read_file_in_general(OpenFile& file, std::span<char> into);

// A positioned read from `done` bytes past the file's position into `into`,
// one host call (as answered, before the rule for interrupted calls).
inline ssize_t host_read_at(const OpenFile& file, std::span<char> into, std::size_t done) {
  return ::pread(file.fd, into.data(), into.size(), static_cast<off_t>(file.position + done));
}
// The rest of a positioned read of `wanted` (within the limit) whose first
// host call answered `got`.
DosResult<std::size_t> read_on(OpenFile& file, std::span<char> wanted, ssize_t got);

// What read_file_in_general does. A read the host answers whole at the
// first call ends here; any other answer (an interrupted call among them)
// goes on as the general read's.
inline DosResult<std::size_t> read_file(OpenFile& file, std::span<char> into) {
  if (!file.positioned || into.empty() ||
      room_before_position_limit(file.position, into.size()) < into.size()) {
    return read_file_in_general(file, into);
  }
  const ssize_t got = host_read_at(file, into, 0);
  if (got != static_cast<ssize_t>(into.size())) return read_on(file, into, got);
  file.position += into.size();
  return {DosError::none, into.size()};
}

// Writes at the file's position. A full disk or the largest file allowed
// ends the write with a short count, not an error; any other error is the
// write's error, even after part of the bytes. Zero bytes cut the file at
// its position.
DosResult<std::size_t> write_file_in_general(OpenFile& file, std::span<const char> bytes);

// One host call of a write, `done` bytes into it (as answered, before the
// rule for interrupted calls).
inline ssize_t host_write(const OpenFile& file, std::span<const char> bytes, std::size_t done) {
  return file.positioned ? ::pwrite(file.fd, bytes.data(), bytes.size(),
                                    static_cast<off_t>(file.position + done))
                         : ::write(file.fd, bytes.data(), bytes.size());
}
// The rest of a write of `wanted` (within the limit) whose first host call
// answered `put`.
DosResult<std::size_t> write_on(OpenFile& file, std::span<const char> wanted, ssize_t put);

// What write_file_in_general does. A write the host takes whole at the first
// call ends here; any other answer goes on as the general write's.
inline DosResult<std::size_t> write_file(OpenFile& file, std::span<const char> bytes) {
  if (!file.positioned || bytes.empty() ||
      room_before_position_limit(file.position, bytes.size()) < bytes.size()) {
    return write_file_in_general(file, bytes);
  }
  const ssize_t put = host_write(file, bytes, 0);
  if (put != static_cast<ssize_t>(bytes.size())) return write_on(file, bytes, put);
  file.position += bytes.size();
  return {DosError::none, bytes.size()};
}
DosResult<std::uint32_t> seek_file_to_end(OpenFile& file);

// The seek of a file that is not positioned: the host offset's.
DosResult<std::uint32_t> seek_host_offset(OpenFile& file, std::uint32_t position);
// The length of a file that is not positioned, as DOS measures every file.
DosResult<std::uint32_t> size_by_seeking(OpenFile& file);
// The length the host gives a regular file.
DosResult<std::uint32_t> host_size(int fd);
// That length from fstat's first answer and the status it filled.
DosResult<std::uint32_t> size_from(int fd, int answer, struct stat& status);

// The seek of a positioned file only notes the position.
inline DosResult<std::uint32_t> seek_file(OpenFile& file, std::uint32_t position) {
  if (!file.positioned) return seek_host_offset(file, position);
  file.position = position;
  return {DosError::none, position};
}
// The file's length, its position untouched. A length the host gives at the
// first call is taken here, any other answer as host_size's.
inline DosResult<std::uint32_t> file_size(OpenFile& file) {
  if (!file.positioned) return size_by_seeking(file);
  struct stat status;  // filled by fstat; read only when it succeeded
  const int answer = ::fstat(file.fd, &status);
  if (answer != 0 || static_cast<std::uint64_t>(status.st_size) > dos_position_limit) {
    return size_from(file.fd, answer, status);
  }
  return {DosError::none, static_cast<std::uint32_t>(status.st_size)};
}

}  // namespace quillmar::linux_host
