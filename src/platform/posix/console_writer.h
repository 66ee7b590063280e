// The console text bound for standard output, gathered into few writes.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string_view>

namespace quillmar::posix {

// Sends what it gathers when its buffer is full, when a while has passed
// since the last send (so that a slow run still shows its progress), and on
// `flush`. Failed writes are dropped: console text has nowhere else to go.
class ConsoleWriter {
 public:
  explicit ConsoleWriter(int fd) : fd_(fd), last_flush_(std::chrono::steady_clock::now()) {}
  ConsoleWriter(const ConsoleWriter&) = delete;
  ConsoleWriter& operator=(const ConsoleWriter&) = delete;
  ~ConsoleWriter() { flush(); }

  void put(std::string_view text);
  // Sends what is gathered, then `c` on its own.
  void put_direct(char c);
  void flush();

 private:
  static constexpr std::size_t capacity = 4096;
  // The clock is read only every so many characters; a screen frame.
  static constexpr std::size_t characters_per_clock_check = 256;
  static constexpr std::chrono::milliseconds flush_interval{33};

  void send(const char* bytes, std::size_t count);

  int fd_;
  std::array<char, capacity> buffer_{};
  std::size_t fill_ = 0;
  std::size_t until_clock_check_ = characters_per_clock_check;
  std::chrono::steady_clock::time_point last_flush_;
};

}  // namespace quillmar::posix
