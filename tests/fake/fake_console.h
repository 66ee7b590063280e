// What FakeDos's console device was given, and its keyboard.
#pragma once

#include <deque>

#include "platform/dos.h"

namespace quillmar {

// Standard output is modelled as a gathering implementation at its most
// delaying: direct console output reaches it at once, stream output only at
// the next console_flush. So a program that writes a report without first
// flushing its stream text sees the two out of order here, as it could on
// the host.
//
// The keyboard has two queues. Keys pushed with `push_key` were typed
// before the key wait: its flush throws them away. Keys pushed with
// `push_key_after_flush` are typed while it waits: each wait reads the
// first of them, or reads nothing when there is none (a real wait would
// hang; the fake returns so that the test can look at `keys_read`).
class FakeConsole {
 public:
  void stream_output(std::string_view text);
  void direct_output(char c);
  void flush();

  // Every stream character in order, flushed or not.
  const Bytes& stream_bytes() const { return stream_; }
  const Bytes& direct_bytes() const { return direct_; }
  // What a redirected standard output holds now.
  const Bytes& stdout_bytes() const { return stdout_; }
  // Stream characters that no console_flush has sent yet.
  const Bytes& unflushed_stream_bytes() const { return unflushed_; }
  unsigned flush_count() const { return flushes_; }

  void push_key(char c) { type_ahead_.push_back(c); }
  void push_key_after_flush(char c) { keys_after_flush_.push_back(c); }
  void pause() { ++pauses_; }
  void flush_keyboard_and_read_key();

  unsigned pause_count() const { return pauses_; }
  unsigned key_wait_count() const { return key_waits_; }
  const Bytes& keys_read() const { return keys_read_; }
  const Bytes& keys_discarded() const { return keys_discarded_; }

 private:
  Bytes stream_;
  Bytes direct_;
  Bytes stdout_;
  Bytes unflushed_;
  unsigned flushes_ = 0;

  std::deque<char> type_ahead_;
  std::deque<char> keys_after_flush_;
  Bytes keys_read_;
  Bytes keys_discarded_;
  unsigned pauses_ = 0;
  unsigned key_waits_ = 0;
};

}  // namespace quillmar
