/*
 * Gathers text in a fixed buffer and hands it to WriteFile in blocks: `put` fills the buffer,
 * `flush` sends and empties it.
 */
#include "platform/windows/console_stream.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace quillmar::windows {

ConsoleStream::ConsoleStream()
    : output_(::GetStdHandle(STD_OUTPUT_HANDLE)), last_flush_(std::chrono::steady_clock::now()) {}

void ConsoleStream::put(std::string_view text) {
  while (!text.empty()) {
    // Flushing a full buffer first leaves room, so `count` is at least 1; 5000 bytes put into an
    // empty buffer go as 4096, then 904.
    if (fill_ == capacity) flush();
    const std::size_t count = std::min(text.size(), capacity - fill_);
    std::memcpy(buffer_.data() + fill_, text.data(), count);
    fill_ += count;
    text.remove_prefix(count);
  }
  // The steady clock is a cheap counter read here, unlike a system call.
  if (std::chrono::steady_clock::now() - last_flush_ >= flush_interval) flush();
}

void ConsoleStream::put_direct(char c) {
  flush();
  send(&c, 1);
}

void ConsoleStream::flush() {
  send(buffer_.data(), fill_);
  fill_ = 0;
  last_flush_ = std::chrono::steady_clock::now();
}

void ConsoleStream::send(const char* bytes, std::size_t count) {
  if (output_ == nullptr || output_ == INVALID_HANDLE_VALUE) return;
  // WriteFile may take only part of the bytes. A success that took none must end the loop, which
  // would otherwise never stop.
  while (count > 0) {
    DWORD put = 0;
    if (!::WriteFile(output_, bytes, static_cast<DWORD>(count), &put, nullptr) || put == 0) return;
    bytes += put;
    count -= put;
  }
}

}  // namespace quillmar::windows
