#include "platform/posix/console_writer.h"

#include <algorithm>
#include <cstring>

#include "platform/posix/interrupted.h"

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

// A reader that never drains the pipe must not keep a terminated run from
// ending, which write_all sees to.
void ConsoleWriter::send(const char* bytes, std::size_t count) {
  write_all(fd_, std::string_view(bytes, count));
}

}  // namespace quillmar::posix
