#include "platform/posix/console_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/posix/process_state.h"

namespace quillmar::posix {

void ConsoleWriter::put(std::string_view text) {
  const std::size_t size = text.size();
  while (!text.empty()) {
    if (fill_ == capacity) flush();
    const std::size_t count = std::min(text.size(), capacity - fill_);
    std::memcpy(buffer_.data() + fill_, text.data(), count);
    fill_ += count;
    text.remove_prefix(count);
  }
  if (until_clock_check_ > size) {
    until_clock_check_ -= size;
    return;
  }
  until_clock_check_ = characters_per_clock_check;
  if (std::chrono::steady_clock::now() - last_flush_ >= flush_interval) flush();
}

void ConsoleWriter::put_direct(char c) {
  flush();
  send(&c, 1);
}

void ConsoleWriter::flush() {
  send(buffer_.data(), fill_);
  fill_ = 0;
  last_flush_ = std::chrono::steady_clock::now();
}

void ConsoleWriter::send(const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t put = ::write(fd_, bytes, count);
    // A reader that never drains the pipe must not keep a terminated run
    // from ending.
    if (put < 0 && errno == EINTR && termination_signal() == 0) continue;
    if (put <= 0) return;
    bytes += put;
    count -= static_cast<std::size_t>(put);
  }
}

}  // namespace quillmar::posix
