/*
 * Opens directories as search-only descriptors and lists them through a second, readable one. Host
 * failures come back translated as listing errors.
 */
#include "platform/linux/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/linux/errno_to_dos.h"
#include "platform/linux/interrupted.h"

namespace quillmar::linux_host {
namespace {

struct CloseDirectory {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

DosResult<FileDescriptor> open_directory(int directory, const std::string& name) {
  FileDescriptor fd(retry_on_interrupt(
      [&] { return ::openat(directory, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); }));
  if (!fd.valid()) return {errno_to_dos(errno, HostCall::list), {}};
  return {DosError::none, std::move(fd)};
}

DosResult<std::vector<std::string>> list_directory(int directory) {
  // An O_PATH descriptor cannot be read, so "." is opened afresh through it, which does need the
  // right to list.
  const int fd = retry_on_interrupt(
      [&] { return ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY); });
  if (fd < 0) return {errno_to_dos(errno, HostCall::list), {}};
  const std::unique_ptr<DIR, CloseDirectory> dir(::fdopendir(fd));
  if (!dir) {
    // A failed fdopendir leaves the descriptor with the caller, and closing it may overwrite
    // errno.
    const int host_error = errno;
    ::close(fd);
    return {errno_to_dos(host_error, HostCall::list), {}};
  }
  std::vector<std::string> names;
  for (;;) {
    // readdir returns null both at the end and on failure; only errno, cleared beforehand, tells
    // them apart.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) break;
    names.emplace_back(entry->d_name);
  }
  if (errno != 0) return {errno_to_dos(errno, HostCall::list), {}};
  return {DosError::none, std::move(names)};
}

}  // namespace quillmar::linux_host
