#include "platform/linux/file_descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace quillmar::linux_host {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

int FileDescriptor::close() {
  if (fd_ < 0) return 0;
  const int fd = std::exchange(fd_, -1);
  // Not repeated on EINTR: Linux has released the descriptor by then, and a
  // second close could hit a descriptor opened meanwhile.
  if (::close(fd) == 0 || errno == EINTR) return 0;
  return errno;
}

}  // namespace quillmar::linux_host
