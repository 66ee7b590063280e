/*
 * Appends each output to its own record and to a shared standard output, and empties the
 * type-ahead into the discarded keys before a key wait takes one later key.
 */
#include "fake/fake_console.h"

namespace quillmar {

void FakeConsole::stream_output(std::string_view text) {
  stream_ += text;
  unflushed_ += text;
}

void FakeConsole::direct_output(char c) {
  direct_ += c;
  stdout_ += c;
}

void FakeConsole::flush() {
  ++flushes_;
  stdout_ += unflushed_;
  unflushed_.clear();
}

void FakeConsole::flush_keyboard_and_read_key() {
  ++key_waits_;
  keys_discarded_.append(type_ahead_.begin(), type_ahead_.end());
  type_ahead_.clear();
  if (keys_after_flush_.empty()) return;
  keys_read_ += keys_after_flush_.front();
  keys_after_flush_.pop_front();
}

}  // namespace quillmar
