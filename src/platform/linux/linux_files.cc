// The file services of LinuxDos, the directory search among them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/linux/errno_to_dos.h"
#include "platform/linux/file_transfer.h"
#include "platform/linux/host_path.h"
#include "platform/linux/host_search.h"
#include "platform/linux/interrupted.h"
#include "platform/linux/linux_dos.h"
#include "platform/linux/write_access.h"

namespace quillmar::linux_host {
namespace {

using linux_host::HostCall;

// No open waits: not for the other end of a FIFO, nor for a device. The
// flag is cleared once the object is known, so transfers wait as usual.
constexpr int common_open_flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
constexpr mode_t ordinary_file_mode = 0666;  // less the umask

// What is refused before an existing entry is touched: a directory is never
// a file, a FIFO is never opened (an open would wait for its other end, or
// wake a process waiting at it), and a read-only file is not written.
// Null when nothing is refused, else the reason, in the host's words.
const char* refusal_of(const struct stat& status, bool for_writing) {
  if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(status.st_mode)) return "a FIFO, which is never opened as a file";
  if (for_writing && linux_host::is_read_only(status))
    return "read-only: its owner may not write it";
  return nullptr;
}

// The same for the object an open gave.
const char* refusal_of_opened(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(status.st_mode)) return "a FIFO, which is never opened as a file";
  if (S_ISSOCK(status.st_mode)) return "a socket, which is never opened as a file";
  return nullptr;
}

// The host name of an existing entry, for `name`.
DosResult<linux_host::HostName> existing_entry(
    std::string_view name, const linux_host::WorkingDirectory& working_directory) {
  auto host = linux_host::place_on_host(name, working_directory);
  if (!host.ok()) return host;
  if (const DosError error = linux_host::look_up(host.value); error != DosError::none) {
    return {error, {}};
  }
  if (!host.value.exists()) return {DosError::file_not_found, {}};
  return host;
}

DosResult<linux_host::FileIdentity> directory_identity(const linux_host::HostName& host) {
  struct stat status {};
  if (::fstat(host.directory.get(), &status) != 0) {
    return {linux_host::errno_to_dos(errno, HostCall::look_up), {}};
  }
  return {DosError::none, linux_host::identity_of(status)};
}

// Whether descriptor `fd` is the regular file of `status`.
bool is_file_of(int fd, const struct stat& status) {
  struct stat standard {};
  return S_ISREG(status.st_mode) && ::fstat(fd, &standard) == 0 && S_ISREG(standard.st_mode) &&
         linux_host::identity_of(standard) == linux_host::identity_of(status);
}

// Whether descriptor `fd` is a regular file.
bool is_regular_file(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

const char* LinuxDos::standard_stream_file(const struct stat& status) {
  const bool output = is_file_of(STDOUT_FILENO, status);
  const bool error = is_file_of(STDERR_FILENO, status);
  if (!output && !error) return nullptr;
  // What standard output gathered, the banner among it, never goes there.
  // A standard error that is a file may be the other file of the run, which
  // it has not come to yet.
  if (output && !output_is_run_file_) {
    output_is_run_file_ = true;
    error_kept_out_ = error_kept_out_ || is_regular_file(STDERR_FILENO);
    console_.send_to(error_kept_out_ ? -1 : STDERR_FILENO);
  }
  error_kept_out_ = error_kept_out_ || error;
  return output ? "standard output is this file" : "standard error is this file";
}

DosResult<Handle> LinuxDos::open_entry(const linux_host::HostName& host, int flags, bool cut,
                                       bool write_on_demand) {
  const bool creating = (flags & O_CREAT) != 0;
  linux_host::OpenFile file;
  file.owner = linux_host::FileDescriptor(linux_host::retry_on_interrupt([&] {
    return ::openat(host.directory.get(), host.name().c_str(), flags | common_open_flags,
                    ordinary_file_mode);
  }));
  if (!file.owner.valid()) {
    // A new file is made only where no entry stands: an entry that appeared
    // since the look-up, or a link to nothing, is never written through.
    if (creating && errno == EEXIST) {
      return calls_.failed<Handle>(DosError::access_denied, std::strerror(EEXIST));
    }
    return calls_.failed<Handle>(
        linux_host::errno_to_dos(errno, creating ? HostCall::create : HostCall::open));
  }
  file.fd = file.owner.get();
  const int fd = file.fd;
  struct stat status {};
  if (::fstat(fd, &status) != 0)
    return calls_.failed<Handle>(linux_host::errno_to_dos(errno, HostCall::open));
  // The object opened is what counts, whatever the look-up saw.
  if (const char* refused = refusal_of_opened(status)) {
    return calls_.failed<Handle>(DosError::access_denied, refused);
  }
  // Console text would land in it.
  if (const char* refused = standard_stream_file(status)) {
    return calls_.failed<Handle>(DosError::access_denied, refused);
  }
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    return calls_.failed<Handle>(linux_host::errno_to_dos(errno, HostCall::open));
  }
  if (write_on_demand) {
    if (const DosError refused = linux_host::write_refusal(fd); refused != DosError::none) {
      return calls_.failed<Handle>(refused);
    }
    file.write_access_on_demand = true;
  }
  file.positioned = S_ISREG(status.st_mode);
  if (cut && file.positioned &&
      linux_host::complete_despite_interrupts([&] { return ::ftruncate(fd, 0); }) != 0) {
    return calls_.failed<Handle>(linux_host::errno_to_dos(errno, HostCall::create));
  }
  const auto directory = directory_identity(host);
  if (!directory.ok()) return calls_.failed<Handle>(directory.error);
  file.identity = linux_host::identity_of(status);
  file.dos_name = host.dos_name;
  file.place = {directory.value, host.name()};
  auto handle = files_.add(std::move(file));
  if (!handle.ok()) return calls_.failed<Handle>(handle.error);
  // A file open for writing on the host is the listing, the last file a run
  // opens, or a list just made: the run's files are known, and console text
  // may go out on the clock again.
  if ((flags & O_ACCMODE) != O_RDONLY) console_.stop_holding();
  return handle;
}

DosResult<Handle> LinuxDos::open(std::string_view name, Access access) {
  calls_.concern().name(name);
  int flags = 0;
  switch (access) {
    case Access::read_only:
      flags = O_RDONLY;
      break;
    case Access::write_only:
      flags = O_WRONLY;
      break;
    case Access::read_write:
      flags = O_RDONLY;  // and write access at the first write
      break;
    default:
      return calls_.failed<Handle>(DosError::invalid_access_code);
  }
  if (!files_.has_room()) return calls_.failed<Handle>(DosError::too_many_open_files);
  const auto host = existing_entry(name, working_directory_);
  if (!host.ok()) return calls_.failed<Handle>(host.error);
  if (const char* refused = refusal_of(host.value.status, access != Access::read_only)) {
    return calls_.failed<Handle>(DosError::access_denied, refused);
  }
  return open_entry(host.value, flags, false, access == Access::read_write);
}

DosResult<Handle> LinuxDos::create(std::string_view name) {
  calls_.concern().name(name);
  if (!files_.has_room()) return calls_.failed<Handle>(DosError::too_many_open_files);
  auto host = linux_host::place_on_host(name, working_directory_);
  if (!host.ok()) return calls_.failed<Handle>(host.error);
  if (const DosError error = linux_host::look_up(host.value); error != DosError::none) {
    return calls_.failed<Handle>(error);
  }
  // An existing entry is replaced under its own host name, so that no
  // second file of the same DOS name appears beside it; it is cut only once
  // it is known to be a file that may be.
  if (host.value.exists()) {
    if (const char* refused = refusal_of(host.value.status, true)) {
      return calls_.failed<Handle>(DosError::access_denied, refused);
    }
    return open_entry(host.value, O_RDWR, true);
  }
  // Never through a symbolic link: a link to nothing is not followed to
  // make its target.
  return open_entry(host.value, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, false);
}

DosError LinuxDos::close(Handle handle) {
  // The host names the file only while it is open.
  calls_.concern().host_path(host_path(handle));
  const DosError error = files_.close(handle);
  return error == DosError::none ? error : calls_.note_error(error);
}

DosResult<std::size_t> LinuxDos::write(Handle handle, std::span<const char> bytes) {
  calls_.concern().handle(handle);
  linux_host::OpenFile* file = files_.find(handle);
  if (file == nullptr) return calls_.failed<std::size_t>(DosError::invalid_handle);
  if (file->write_access_on_demand) {
    if (const DosError refused = linux_host::gain_write_access(*file); refused != DosError::none) {
      return calls_.failed<std::size_t>(refused);
    }
  }
  const auto put = linux_host::write_file(*file, bytes);
  if (!put.ok()) return calls_.failed<std::size_t>(put.error);
  if (put.value < bytes.size()) {
    // A full disk, or the largest file allowed: not an error, but the host
    // has its reason.
    const int host_error = errno;
    calls_.note_account([&] {
      return std::strerror(linux_host::ends_write_short(host_error) ? host_error : EFBIG);
    });
  }
  return put;
}

DosResult<std::uint32_t> LinuxDos::seek_to_end(Handle handle) {
  calls_.concern().handle(handle);
  linux_host::OpenFile* file = files_.find(handle);
  if (file == nullptr) return calls_.failed<std::uint32_t>(DosError::invalid_handle);
  const auto at = linux_host::seek_file_to_end(*file);
  return calls_.noted(at);
}

ReadResult LinuxDos::read_at(Handle handle, std::uint32_t position, std::span<char> into) {
  calls_.concern().handle(handle);
  linux_host::OpenFile* file = files_.find(handle);
  if (file == nullptr) return {.seek_error = calls_.note_error(DosError::invalid_handle)};
  if (const auto at = linux_host::seek_file(*file, position); !at.ok()) {
    return {.seek_error = calls_.note_error(at.error)};
  }
  const auto got = linux_host::read_file(*file, into);
  if (!got.ok()) return {.read_error = calls_.note_error(got.error)};
  return {.count = got.value};
}

DosResult<std::uint32_t> LinuxDos::file_length(Handle handle) {
  calls_.concern().handle(handle);
  linux_host::OpenFile* file = files_.find(handle);
  if (file == nullptr) return calls_.failed<std::uint32_t>(DosError::invalid_handle);
  const auto length = linux_host::file_size(*file);
  if (!length.ok()) return calls_.failed<std::uint32_t>(length.error);
  // A standard handle is never deleted: it is no file of the program's.
  if (!file->place.entry.empty()) {
    if (!file->measure) file->measure = measured_.measure_for(file->dos_name, file->place);
    measured_.note(*file->measure, file->identity, length.value);
  }
  return length;
}

DosError LinuxDos::remove(std::string_view name) {
  calls_.concern().name(name);
  const auto host = existing_entry(name, working_directory_);
  if (!host.ok()) return calls_.note_error(host.error);
  if (const char* refused = refusal_of(host.value.status, true)) {
    return calls_.note_error(DosError::access_denied, refused);
  }
  // The look-up has just seen the entry: it must still be the file measured
  // under this name or in this place, at the length measured, or another
  // process has a use for it, or the name now leads to another file.
  const auto directory = directory_identity(host.value);
  if (!directory.ok()) return calls_.note_error(directory.error);
  if (!measured_.may_delete(host.value.dos_name, {directory.value, host.value.entry},
                            linux_host::identity_of(host.value.status),
                            static_cast<std::uint64_t>(host.value.status.st_size))) {
    return calls_.note_error(DosError::access_denied,
                             "changed since its length was measured: not deleted");
  }
  if (linux_host::retry_on_interrupt([&] {
        return ::unlinkat(host.value.directory.get(), host.value.entry.c_str(), 0);
      }) != 0) {
    return calls_.note_error(linux_host::errno_to_dos(errno, HostCall::remove));
  }
  return DosError::none;
}

bool LinuxDos::same_file(Handle a, Handle b) {
  const linux_host::OpenFile* first = files_.find(a);
  const linux_host::OpenFile* second = files_.find(b);
  // The standard handles carry no identity: they are the process's, not files
  // the program opened.
  return first != nullptr && second != nullptr && !first->place.entry.empty() &&
         first->identity == second->identity;
}

DosResult<FoundFile> LinuxDos::find_first(std::string_view pattern, std::uint8_t attributes) {
  calls_.concern().name(pattern);
  found_.forget();
  const auto host = linux_host::place_on_host(pattern, working_directory_);
  if (!host.ok()) return calls_.failed<FoundFile>(host.error);
  auto found =
      linux_host::search_directory(host.value.directory.get(), host.value.part, attributes);
  if (!found.ok()) return calls_.failed<FoundFile>(found.error);
  return calls_.noted(found_.first(std::move(found.value)));
}

DosResult<FoundFile> LinuxDos::find_next() { return calls_.noted(found_.next()); }

}  // namespace quillmar::linux_host
