#include "platform/linux/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/interrupted.h"

namespace quillmar::linux_host {

void open_closed_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is `fd` itself, those below it being open.
    const int null_fd = retry_on_interrupt([] { return ::open("/dev/null", O_RDWR | O_NOCTTY); });
    if (null_fd > fd) {
      ::dup2(null_fd, fd);
      ::close(null_fd);
    }
  }
}

}  // namespace quillmar::linux_host
