/*
 * Asks process_ending afresh before each part, so an ending that begins midway turns the remaining
 * writes from waiting ones into polled ones.
 */
#include "platform/linux/interrupted.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace quillmar::linux_host {
namespace {

// The descriptor takes a write at once.
bool writable_now(int fd) {
  pollfd ready{.fd = fd, .events = POLLOUT, .revents = 0};
  // A timeout of 0 returns at once; a failed poll counts as not writable.
  return ::poll(&ready, 1, 0) == 1 && (ready.revents & POLLOUT) != 0;
}

}  // namespace

std::size_t write_all(int fd, std::string_view bytes) {
  const int saved_errno = errno;
  std::size_t written = 0;
  while (written < bytes.size()) {
    std::size_t part = bytes.size() - written;
    if (process_ending()) {
      if (!writable_now(fd)) break;
      part = std::min<std::size_t>(part, PIPE_BUF);
    }
    const ssize_t put = ::write(fd, bytes.data() + written, part);
    if (put < 0 && errno == EINTR && !process_ending()) continue;
    // A result of 0 stops too, since repeating it could loop forever without progress.
    if (put <= 0) break;
    written += static_cast<std::size_t>(put);
  }
  errno = saved_errno;
  return written;
}

}  // namespace quillmar::linux_host
