#include "platform/linux/file_transfer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/host/length_by_seeks.h"
#include "platform/linux/errno_to_dos.h"
#include "platform/linux/interrupted.h"

namespace quillmar::linux_host {
namespace {

DosResult<std::uint32_t> host_seek(int fd, off_t offset, int whence) {
  const off_t at = ::lseek(fd, offset, whence);
  if (at < 0) return {errno_to_dos(errno, HostCall::seek), 0};
  if (static_cast<std::uint64_t>(at) > dos_position_limit) return {DosError::invalid_function, 0};
  return {DosError::none, static_cast<std::uint32_t>(at)};
}

// The length the host gives a regular file.
DosResult<std::uint32_t> host_size(int fd) {
  struct stat status;  // filled by fstat; read only when it succeeded
  if (complete_despite_interrupts([&] { return ::fstat(fd, &status); }) != 0) {
    return {errno_to_dos(errno, HostCall::seek), 0};
  }
  if (static_cast<std::uint64_t>(status.st_size) > dos_position_limit) {
    return {DosError::invalid_function, 0};
  }
  return {DosError::none, static_cast<std::uint32_t>(status.st_size)};
}

// A regular file's transfers complete, the process ending or not
// (interrupted.h); a device's or a pipe's give way to the ending, as they
// may wait without end (a terminal whose output is stopped, a reader that
// never reads).
template <class Call>
ssize_t transfer_after(const OpenFile& file, ssize_t result, Call call) {
  return file.positioned ? complete_after(result, call) : retry_after(result, call);
}

}  // namespace

DosResult<std::size_t> read_from_first_answer(OpenFile& file, std::span<char> wanted, ssize_t got) {
  // A regular file comes short only at its end, so a whole record costs one
  // call; a device or pipe answers once with what it has. An error after
  // part of the bytes (a bad block) is that error: only the end makes a read
  // short.
  std::size_t done = 0;
  for (;;) {
    got = transfer_after(file, got, [&] { return host_read(file, wanted, done); });
    if (got < 0) return {errno_to_dos(errno, HostCall::read), 0};
    done += static_cast<std::size_t>(got);
    if (got == 0 || done == wanted.size() || !file.positioned) break;
    got = host_read(file, wanted, done);
  }
  if (file.positioned) file.position += done;
  return {DosError::none, done};
}

DosError cut_file(const OpenFile& file) {
  if (file.positioned) {
    if (complete_despite_interrupts(
            [&] { return ::ftruncate(file.fd, static_cast<off_t>(file.position)); }) != 0) {
      return errno_to_dos(errno, HostCall::write);
    }
    return DosError::none;
  }
  const off_t at = ::lseek(file.fd, 0, SEEK_CUR);
  if (at < 0 || retry_on_interrupt([&] { return ::ftruncate(file.fd, at); }) != 0) {
    if (errno == ESPIPE || errno == EINVAL) return DosError::none;
    return errno_to_dos(errno, HostCall::write);
  }
  return DosError::none;
}

DosResult<std::size_t> write_from_first_answer(OpenFile& file, std::span<const char> wanted,
                                               ssize_t put) {
  std::size_t done = 0;
  for (;;) {
    put = transfer_after(file, put, [&] { return host_write(file, wanted, done); });
    if (put < 0 && !ends_write_short(errno)) {
      // The bytes before the error are on the disk; the write is the error.
      if (file.positioned) file.position += done;
      return {errno_to_dos(errno, HostCall::write), 0};
    }
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
    if (done == wanted.size()) break;
    put = host_write(file, wanted, done);
  }
  if (file.positioned) file.position += done;
  return {DosError::none, done};
}

DosResult<std::uint32_t> seek_host_offset(const OpenFile& file, std::uint32_t position) {
  return host_seek(file.fd, position, SEEK_SET);
}

DosResult<std::uint32_t> seek_file_to_end(OpenFile& file) {
  if (!file.positioned) return host_seek(file.fd, 0, SEEK_END);
  const auto size = host_size(file.fd);
  if (size.ok()) file.position = size.value;
  return size;
}

DosResult<std::uint32_t> file_size(const OpenFile& file) {
  if (file.positioned) return host_size(file.fd);
  return length_by_seeks([&](std::uint32_t offset, SeekFrom from) {
    // As SeekFrom counts.
    constexpr std::array<int, 3> whence{SEEK_SET, SEEK_CUR, SEEK_END};
    return host_seek(file.fd, offset, whence[static_cast<std::size_t>(from)]);
  });
}

}  // namespace quillmar::linux_host
