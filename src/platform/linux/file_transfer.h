// Reading, writing and positioning an open file. Errors come back as DOS
// extended errors.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/dos.h"
#include "platform/host/dos_positions.h"
#include "platform/linux/open_file.h"

namespace quillmar::linux_host {

// One host call of a read or a write for what follows its first `done`
// bytes: at the file's position for a positioned file, at the host offset
// otherwise. As answered, before the rule for interrupted calls.
inline ssize_t host_read(const OpenFile& file, std::span<char> into, std::size_t done) {
  return file.positioned ? ::pread(file.fd, into.data() + done, into.size() - done,
                                   static_cast<off_t>(file.position + done))
                         : ::read(file.fd, into.data() + done, into.size() - done);
}
inline ssize_t host_write(const OpenFile& file, std::span<const char> bytes, std::size_t done) {
  return file.positioned ? ::pwrite(file.fd, bytes.data() + done, bytes.size() - done,
                                    static_cast<off_t>(file.position + done))
                         : ::write(file.fd, bytes.data() + done, bytes.size() - done);
}

// The read's loop, from the answer `got` of its first host call for
// `wanted` (within the limit).
DosResult<std::size_t> read_from_first_answer(OpenFile& file, std::span<char> wanted, ssize_t got);
// The write's loop, likewise.
DosResult<std::size_t> write_from_first_answer(OpenFile& file, std::span<const char> wanted,
                                               ssize_t put);

// Reads at the file's position until `into` is full or the file ends; a
// device or pipe answers with what it has, as a DOS device read does. Only
// the end of the file makes a read short: an error after part of the bytes
// is the read's error.
inline DosResult<std::size_t> read_file(OpenFile& file, std::span<char> into) {
  if (!file.positioned) return read_from_first_answer(file, into, host_read(file, into, 0));
  const std::span<char> wanted = into.first(room_before_position_limit(file.position, into.size()));
  if (wanted.empty()) return {DosError::none, 0};
  const ssize_t got = host_read(file, wanted, 0);
  // Whole at once: 61.0 instructions a record fewer than the loop alone (bench/fast_paths.py).
  if (got == static_cast<ssize_t>(wanted.size())) {
    file.position += wanted.size();
    return {DosError::none, wanted.size()};
  }
  return read_from_first_answer(file, wanted, got);
}

// Cuts the file at its position; devices and pipes have no length to cut,
// and DOS does nothing for them either.
DosError cut_file(const OpenFile& file);

// Writes at the file's position. A full disk or the largest file allowed
// ends the write with a short count, not an error; any other error is the
// write's error, even after part of the bytes. Zero bytes cut the file at
// its position.
inline DosResult<std::size_t> write_file(OpenFile& file, std::span<const char> bytes) {
  if (bytes.empty()) return {cut_file(file), 0};
  if (!file.positioned) return write_from_first_answer(file, bytes, host_write(file, bytes, 0));
  const std::span<const char> wanted =
      bytes.first(room_before_position_limit(file.position, bytes.size()));
  if (wanted.empty()) return {DosError::none, 0};
  const ssize_t put = host_write(file, wanted, 0);
  // Whole at once: 30.0 instructions a record fewer than the loop alone (bench/fast_paths.py).
  if (put == static_cast<ssize_t>(wanted.size())) {
    file.position += wanted.size();
    return {DosError::none, wanted.size()};
  }
  return write_from_first_answer(file, wanted, put);
}

// The seek of a file that is not positioned: the host offset's.
DosResult<std::uint32_t> seek_host_offset(const OpenFile& file, std::uint32_t position);

// A positioned file's seek only notes the position.
inline DosResult<std::uint32_t> seek_file(OpenFile& file, std::uint32_t position) {
  if (!file.positioned) return seek_host_offset(file, position);
  file.position = position;
  return {DosError::none, position};
}

DosResult<std::uint32_t> seek_file_to_end(OpenFile& file);

// The file's length, its position untouched.
DosResult<std::uint32_t> file_size(const OpenFile& file);

}  // namespace quillmar::linux_host
