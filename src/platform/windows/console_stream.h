// The console text bound for standard output when it is not the console,
// gathered into few writes of the exact bytes.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string_view>

#include "platform/windows/native_handle.h"

namespace quillmar::windows {

// Sends what it gathers when its buffer is full, when a while has passed
// since the last send (so that a slow run still shows its progress), and on
// `flush`. The bytes go out through WriteFile as they are: no C runtime
// text mode adds a CR. Failed writes are dropped: console text has nowhere
// else to go.
class ConsoleStream {
 public:
  ConsoleStream();
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;
  ~ConsoleStream() { flush(); }

  void put(std::string_view text);
  // Sends what is gathered, then `c` on its own.
  void put_direct(char c);
  void flush();

 private:
  static constexpr std::size_t capacity = 4096;
  static constexpr std::chrono::milliseconds flush_interval{33};

  void send(const char* bytes, std::size_t count);

  NativeHandle output_;
  std::array<char, capacity> buffer_{};
  std::size_t fill_ = 0;
  std::chrono::steady_clock::time_point last_flush_;
};

}  // namespace quillmar::windows
