// The file services of PosixDos, the directory search among them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/errno_to_dos.h"
#include "platform/posix/file_transfer.h"
#include "platform/posix/host_path.h"
#include "platform/posix/host_search.h"
#include "platform/posix/interrupted.h"
#include "platform/posix/posix_dos.h"

namespace quillmar {
namespace {

using posix::HostCall;

// O_CLOEXEC keeps the descriptor out of any program this process might execute, and O_NOCTTY keeps
// a terminal opened by name from becoming the controlling terminal.
constexpr int common_open_flags = O_CLOEXEC | O_NOCTTY;
constexpr mode_t ordinary_file_mode = 0666;  // less the umask

// What DOS refuses before it touches an existing entry: a directory is
// never a file, and a read-only file is not written.
DosError refusal_of(const posix::HostName& host, bool for_writing) {
  if (S_ISDIR(host.status.st_mode)) return DosError::access_denied;
  // Only the host's mode bits are asked here, before the call itself. `remove` and `create` also
  // pass true for writing, so a read-only file can be neither deleted nor emptied through them.
  if (for_writing && posix::is_read_only(host.status)) return DosError::access_denied;
  return DosError::none;
}

// The host name of an existing entry, for `name`.
DosResult<posix::HostName> existing_entry(std::string_view name,
                                          const std::string& working_directory) {
  auto host = posix::place_on_host(name, working_directory);
  if (!host.ok()) return host;
  if (const DosError error = posix::look_up(host.value); error != DosError::none) {
    return {error, {}};
  }
  // A missing entry is no error to `look_up`, which is why it is tested apart. `create` does its
  // own look-up instead of calling this function, because for it a missing entry is an ordinary
  // case.
  if (!host.value.exists()) return {DosError::file_not_found, {}};
  return host;
}

}  // namespace

// The common last step of `open` and `create`. It expects a path already resolved and checked, and
// room in the table already confirmed; `positioned` goes unchanged to the table entry.
DosResult<Handle> PosixDos::open_host_file(const std::string& path, int flags, bool positioned) {
  const HostCall call = (flags & O_CREAT) != 0 ? HostCall::create : HostCall::open;
  posix::FileDescriptor fd(posix::retry_on_interrupt(
      [&] { return ::open(path.c_str(), flags | common_open_flags, ordinary_file_mode); }));
  // errno has to be read before another host call can overwrite it. The kind of call goes along,
  // so that the translation can tell a failed create from a failed open.
  if (!fd.valid()) return fail<Handle>(posix::errno_to_dos(errno, call));
  auto handle = files_.add(std::move(fd), positioned);
  if (!handle.ok()) return fail<Handle>(handle.error);
  return handle;
}

// The order of the checks decides which error the caller sees: a bad access code first, then a
// full table, then the name, then the refusal. With a full table even a missing file gives
// `too_many_open_files`.
DosResult<Handle> PosixDos::open(std::string_view name, Access access) {
  int flags = 0;
  switch (access) {
    case Access::read_only:
      flags = O_RDONLY;
      break;
    case Access::write_only:
      flags = O_WRONLY;
      break;
    case Access::read_write:
      flags = O_RDWR;
      break;
    // An enum can hold a value outside its named ones, for instance after a cast from a number, so
    // this case is reachable.
    default:
      return fail<Handle>(DosError::invalid_access_code);
  }
  if (!files_.has_room()) return fail<Handle>(DosError::too_many_open_files);
  const auto host = existing_entry(name, working_directory_);
  if (!host.ok()) return fail<Handle>(host.error);
  // Both `write_only` and `read_write` count as writing, so a read-only file can be opened with
  // `read_only` alone.
  if (const DosError refused = refusal_of(host.value, access != Access::read_only);
      refused != DosError::none) {
    return fail<Handle>(refused);
  }
  return open_host_file(host.value.path(), flags, S_ISREG(host.value.status.st_mode));
}

DosResult<Handle> PosixDos::create(std::string_view name) {
  // Room must be checked before the host is touched: O_TRUNC empties an existing file at the
  // moment of opening, and a table found full only afterwards would have cost the file its
  // contents.
  if (!files_.has_room()) return fail<Handle>(DosError::too_many_open_files);
  auto host = posix::place_on_host(name, working_directory_);
  if (!host.ok()) return fail<Handle>(host.error);
  if (const DosError error = posix::look_up(host.value); error != DosError::none) {
    return fail<Handle>(error);
  }
  // An existing entry is replaced under its own host name, so that no
  // second file of the same DOS name appears beside it.
  const bool exists = host.value.exists();
  // The refusal applies to existing entries only, since a new name has no status to judge. It has
  // to come before the open, which truncates.
  if (exists) {
    if (const DosError refused = refusal_of(host.value, true); refused != DosError::none) {
      return fail<Handle>(refused);
    }
  }
  // A name that did not exist becomes a regular file through O_CREAT, so it counts as positioned
  // without a look at its status. An existing entry counts only if it is regular; a device does
  // not.
  return open_host_file(host.value.path(), O_RDWR | O_CREAT | O_TRUNC,
                        !exists || S_ISREG(host.value.status.st_mode));
}

DosError PosixDos::close(Handle handle) {
  const DosError error = files_.close(handle);
  // `refuse` stores its argument in `last_error_`, so it is called for failures only. A close that
  // succeeds leaves the earlier extended error readable.
  return error == DosError::none ? error : refuse(error);
}

DosResult<std::size_t> PosixDos::read(Handle handle, std::span<char> into) {
  posix::OpenFile* file = files_.find(handle);
  if (file == nullptr) return fail<std::size_t>(DosError::invalid_handle);
  const auto got = posix::read_file(*file, into);
  return got.ok() ? got : fail<std::size_t>(got.error);
}

DosResult<std::size_t> PosixDos::write(Handle handle, std::span<const char> bytes) {
  posix::OpenFile* file = files_.find(handle);
  if (file == nullptr) return fail<std::size_t>(DosError::invalid_handle);
  const auto put = posix::write_file(*file, bytes);
  return put.ok() ? put : fail<std::size_t>(put.error);
}

DosResult<std::uint32_t> PosixDos::seek(Handle handle, std::uint32_t position) {
  posix::OpenFile* file = files_.find(handle);
  if (file == nullptr) return fail<std::uint32_t>(DosError::invalid_handle);
  const auto at = posix::seek_file(*file, position);
  return at.ok() ? at : fail<std::uint32_t>(at.error);
}

DosResult<std::uint32_t> PosixDos::seek_to_end(Handle handle) {
  posix::OpenFile* file = files_.find(handle);
  if (file == nullptr) return fail<std::uint32_t>(DosError::invalid_handle);
  const auto at = posix::seek_file_to_end(*file);
  return at.ok() ? at : fail<std::uint32_t>(at.error);
}

// Seek and read in one call, with separate fields for the two failures. An unknown handle is
// reported as a seek error, and after a failed seek nothing is read, so `into` is untouched.
ReadResult PosixDos::read_at(Handle handle, std::uint32_t position, std::span<char> into) {
  posix::OpenFile* file = files_.find(handle);
  if (file == nullptr) return {.seek_error = refuse(DosError::invalid_handle)};
  if (const auto at = posix::seek_file(*file, position); !at.ok()) {
    return {.seek_error = refuse(at.error)};
  }
  const auto got = posix::read_file(*file, into);
  if (!got.ok()) return {.read_error = refuse(got.error)};
  return {.count = got.value};
}

DosResult<std::uint32_t> PosixDos::file_length(Handle handle) {
  posix::OpenFile* file = files_.find(handle);
  if (file == nullptr) return fail<std::uint32_t>(DosError::invalid_handle);
  const auto length = posix::file_size(*file);
  return length.ok() ? length : fail<std::uint32_t>(length.error);
}

DosError PosixDos::remove(std::string_view name) {
  const auto host = existing_entry(name, working_directory_);
  if (!host.ok()) return refuse(host.error);
  // The host's unlink goes by the permissions of the directory, not of the file, so without this
  // check a read-only file could be deleted.
  if (const DosError refused = refusal_of(host.value, true); refused != DosError::none) {
    return refuse(refused);
  }
  const std::string path = host.value.path();
  if (posix::retry_on_interrupt([&] { return ::unlink(path.c_str()); }) != 0) {
    return refuse(posix::errno_to_dos(errno, HostCall::remove));
  }
  return DosError::none;
}

// A search that finds nothing is `file_not_found`; DOS versions differ here
// (some answer `no_more_files`), and the program takes both alike.
DosResult<FoundFile> PosixDos::find_first(std::string_view pattern, std::uint8_t attributes) {
  // The earlier search is dropped before anything can fail. After a failed `find_first`,
  // `find_next` therefore answers `no_more_files` instead of going on with the old list. There is
  // one list per object, so two searches cannot be interleaved.
  found_.clear();
  next_found_ = 0;
  const auto host = posix::place_on_host(pattern, working_directory_);
  if (!host.ok()) return fail<FoundFile>(host.error);
  // The whole result is gathered at once. Files created or removed between calls of `find_next`,
  // such as by a caller deleting what it finds, do not shift the sequence.
  auto found = posix::search_directory(host.value.directory, host.value.part, attributes);
  if (!found.ok()) return fail<FoundFile>(found.error);
  found_ = std::move(found.value);
  if (found_.empty()) return fail<FoundFile>(DosError::file_not_found);
  return find_next();
}

DosResult<FoundFile> PosixDos::find_next() {
  // With three entries found, `find_first` returns entry 0 and leaves the index at 1, two more
  // calls return entries 1 and 2, and the next sees 3 >= 3. The index then stays put, so further
  // calls give the same answer.
  if (next_found_ >= found_.size()) return fail<FoundFile>(DosError::no_more_files);
  return {DosError::none, found_[next_found_++]};
}

}  // namespace quillmar
