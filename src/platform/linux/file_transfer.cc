#include "platform/linux/file_transfer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// Cuts the file at the host offset; devices and pipes have no length to
// cut, and DOS does nothing for them either.
DosError cut_at_host_offset(int fd) {
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at < 0 || retry_on_interrupt([&] { return ::ftruncate(fd, at); }) != 0) {
    if (errno == ESPIPE || errno == EINVAL) return DosError::none;
    return errno_to_dos(errno, HostCall::write);
  }
  return DosError::none;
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

DosResult<std::size_t> read_file_in_general(OpenFile& file, std::span<char> into) {
  if (!file.positioned) {
    const ssize_t got =
        retry_on_interrupt([&] { return ::read(file.fd, into.data(), into.size()); });
    if (got < 0) return {errno_to_dos(errno, HostCall::read), 0};
    return {DosError::none, static_cast<std::size_t>(got)};
  }
  const std::span<char> wanted = into.first(room_before_position_limit(file.position, into.size()));
  if (wanted.empty()) return {DosError::none, 0};
  return read_on(file, wanted, host_read_at(file, wanted, 0));
}

DosResult<std::size_t> read_on(OpenFile& file, std::span<char> wanted, ssize_t got) {
  // A regular file comes short only at its end, so a whole record costs one
  // call; the end itself costs one more, once per file. An error after part
  // of the bytes (a bad block) is that error: only the end makes a read short.
  std::size_t done = 0;
  for (;;) {
    got = complete_after(got, [&] { return host_read_at(file, wanted.subspan(done), done); });
    if (got < 0) return {errno_to_dos(errno, HostCall::read), 0};
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
    if (done == wanted.size()) break;
    got = host_read_at(file, wanted.subspan(done), done);
  }
  file.position += done;
  return {DosError::none, done};
}

DosResult<std::size_t> write_file_in_general(OpenFile& file, std::span<const char> bytes) {
  if (bytes.empty()) {
    if (!file.positioned) return {cut_at_host_offset(file.fd), 0};
    if (complete_despite_interrupts(
            [&] { return ::ftruncate(file.fd, static_cast<off_t>(file.position)); }) != 0) {
      return {errno_to_dos(errno, HostCall::write), 0};
    }
    return {DosError::none, 0};
  }
  const std::span<const char> wanted =
      file.positioned ? bytes.first(room_before_position_limit(file.position, bytes.size()))
                      : bytes;
  if (wanted.empty()) return {DosError::none, 0};
  return write_on(file, wanted, host_write(file, wanted, 0));
}

DosResult<std::size_t> write_on(OpenFile& file, std::span<const char> wanted, ssize_t put) {
  std::size_t done = 0;
  for (;;) {
    put = transfer_after(file, put, [&] { return host_write(file, wanted.subspan(done), done); });
    if (put < 0 && !ends_write_short(errno)) {
      // The bytes before the error are on the disk; the write is the error.
      if (file.positioned) file.position += done;
      return {errno_to_dos(errno, HostCall::write), 0};
    }
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
    if (done == wanted.size()) break;
    put = host_write(file, wanted.subspan(done), done);
  }
  if (file.positioned) file.position += done;
  return {DosError::none, done};
}

DosResult<std::uint32_t> seek_host_offset(OpenFile& file, std::uint32_t position) {
  return host_seek(file.fd, position, SEEK_SET);
}

DosResult<std::uint32_t> seek_file_to_end(OpenFile& file) {
  if (!file.positioned) return host_seek(file.fd, 0, SEEK_END);
  const auto size = host_size(file.fd);
  if (size.ok()) file.position = size.value;
  return size;
}

DosResult<std::uint32_t> size_by_seeking(OpenFile& file) {
  return length_by_seeks([&](std::uint32_t offset, SeekFrom from) {
    // As SeekFrom counts.
    constexpr std::array<int, 3> whence{SEEK_SET, SEEK_CUR, SEEK_END};
    return host_seek(file.fd, offset, whence[static_cast<std::size_t>(from)]);
  });
}

DosResult<std::uint32_t> host_size(int fd) {
  struct stat status;  // filled by fstat; read only when it succeeded
  return size_from(fd, ::fstat(fd, &status), status);
}

DosResult<std::uint32_t> size_from(int fd, int answer, struct stat& status) {
  if (complete_after(answer, [&] { return ::fstat(fd, &status); }) != 0) {
    return {errno_to_dos(errno, HostCall::seek), 0};
  }
  if (static_cast<std::uint64_t>(status.st_size) > dos_position_limit)
    return {DosError::invalid_function, 0};
  return {DosError::none, static_cast<std::uint32_t>(status.st_size)};
}

}  // namespace quillmar::linux_host
