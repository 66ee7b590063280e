// Console text bound for standard output when it is not drawn as a screen,
// gathered into few writes. Every platform's stream output is one of these
// over a sink of its own, which moves the bytes to the host as they are.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

namespace quillmar {

// Sends what it gathers when its buffer is full, when a while has passed
// since the last send (so that a slow run still shows its progress), and on
// `flush`. `Sink` is called as `sink(std::string_view bytes)`; it drops what
// the host refuses: console text has nowhere else to go.
template <class Sink>
class GatheredOutput {
 public:
  explicit GatheredOutput(Sink sink)
      : sink_(std::move(sink)), last_flush_(std::chrono::steady_clock::now()) {}
  GatheredOutput(const GatheredOutput&) = delete;
  GatheredOutput& operator=(const GatheredOutput&) = delete;
  ~GatheredOutput() { flush(); }

  void put(std::string_view text) {
    const std::size_t size = text.size();
    while (!text.empty()) {
      if (fill_ == capacity) flush();
      const std::size_t count = std::min(text.size(), capacity - fill_);
      std::memcpy(buffer_.data() + fill_, text.data(), count);
      fill_ += count;
      text.remove_prefix(count);
    }
    if (held_) return;
    if (until_clock_check_ > size) {
      until_clock_check_ -= size;
      return;
    }
    until_clock_check_ = characters_per_clock_check;
    if (std::chrono::steady_clock::now() - last_flush_ >= flush_interval) flush();
  }

  // Sends nothing on the clock until `stop_holding`: what is gathered meanwhile
  // waits for a full buffer or a flush.
  void hold() { held_ = true; }
  void stop_holding() { held_ = false; }
  // Drops what is gathered, unsent.
  void discard() { fill_ = 0; }

  // Sends what is gathered, then `text` on its own, in one piece.
  void put_direct(std::string_view text) {
    flush();
    sink_(text);
  }
  void put_direct(char c) { put_direct(std::string_view(&c, 1)); }

  void flush() {
    sink_(std::string_view(buffer_.data(), fill_));
    fill_ = 0;
    last_flush_ = std::chrono::steady_clock::now();
  }

 protected:
  Sink& sink() { return sink_; }

 private:
  static constexpr std::size_t capacity = 4096;
  // The clock is read only every so many characters; a screen frame.
  static constexpr std::size_t characters_per_clock_check = 256;
  static constexpr std::chrono::milliseconds flush_interval{33};

  Sink sink_;
  std::array<char, capacity> buffer_{};
  std::size_t fill_ = 0;
  bool held_ = false;
  std::size_t until_clock_check_ = characters_per_clock_check;
  std::chrono::steady_clock::time_point last_flush_;
};

}  // namespace quillmar
