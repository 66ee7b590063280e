#include "platform/linux/write_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/linux/errno_to_dos.h"
#include "platform/linux/file_descriptor.h"
#include "platform/linux/interrupted.h"

namespace quillmar::linux_host {
namespace {

// The file open on `fd` itself, whatever has become of its name since.
std::string own_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A host without /proc cannot be asked: the write, if one ever comes, tells.
// Never a missing file: the file is open, and a missing one would be made
// anew in its place.
bool no_own_path(int host_error) { return host_error == ENOENT || host_error == ENOTDIR; }

}  // namespace

DosError write_refusal(int fd) {
  if (::faccessat(AT_FDCWD, own_path(fd).c_str(), W_OK, AT_EACCESS) == 0 || errno == EROFS ||
      no_own_path(errno)) {
    return DosError::none;
  }
  return errno_to_dos(errno, HostCall::open);
}

DosError gain_write_access(OpenFile& file) {
  // As every open: no wait for a device, which transfers wait for as usual.
  FileDescriptor writable(retry_on_interrupt([&] {
    return ::open(own_path(file.fd).c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  }));
  if (!writable.valid()) {
    return no_own_path(errno) ? DosError::access_denied : errno_to_dos(errno, HostCall::write);
  }
  if (::fcntl(writable.get(), F_SETFL, ::fcntl(writable.get(), F_GETFL) & ~O_NONBLOCK) != 0 ||
      ::dup3(writable.get(), file.fd, O_CLOEXEC) < 0) {
    return errno_to_dos(errno, HostCall::write);
  }
  file.write_access_on_demand = false;
  return DosError::none;
}

}  // namespace quillmar::linux_host
