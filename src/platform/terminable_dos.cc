#include "platform/terminable_dos.h"

#include <utility>

namespace quillmar {

TerminableDos::~TerminableDos() { termination_.set_immediate_closing(nullptr, nullptr); }

void TerminableDos::set_termination_hook(std::function<void()> hook) {
  hook_ = std::move(hook);
  if (hook_) {
    termination_.set_immediate_closing(&TerminableDos::close_at_once, this);
  } else {
    termination_.set_immediate_closing(nullptr, nullptr);
  }
}

void TerminableDos::end_by_termination() {
  closing_ = true;
  // The program's closing gives the state back itself.
  if (hook_) {
    hook_();
  } else {
    target().give_back_state();
  }
  termination_.end();
}

void TerminableDos::close_at_once(void* self) {
  auto& dos = *static_cast<TerminableDos*>(self);
  if (dos.closing_ || !dos.hook_) return;
  dos.closing_ = true;
  dos.hook_();
}

DosResult<Handle> TerminableDos::open(std::string_view name, Access access) {
  act_on_termination();
  return ForwardingDos::open(name, access);
}

DosResult<Handle> TerminableDos::create(std::string_view name) {
  act_on_termination();
  return ForwardingDos::create(name);
}

DosResult<std::uint32_t> TerminableDos::seek_to_end(Handle handle) {
  act_on_termination();
  return ForwardingDos::seek_to_end(handle);
}

ReadResult TerminableDos::read_at(Handle handle, std::uint32_t position, std::span<char> into) {
  act_on_termination();
  return ForwardingDos::read_at(handle, position, into);
}

DosResult<std::uint32_t> TerminableDos::file_length(Handle handle) {
  act_on_termination();
  return ForwardingDos::file_length(handle);
}

DosResult<FoundFile> TerminableDos::find_first(std::string_view pattern, std::uint8_t attributes) {
  act_on_termination();
  return ForwardingDos::find_first(pattern, attributes);
}

DosResult<FoundFile> TerminableDos::find_next() {
  act_on_termination();
  return ForwardingDos::find_next();
}

DosError TerminableDos::remove(std::string_view name) {
  act_on_termination();
  return ForwardingDos::remove(name);
}

Bytes TerminableDos::typed_directory(std::string_view typed) {
  act_on_termination();
  return ForwardingDos::typed_directory(typed);
}

DosResult<Bytes> TerminableDos::current_directory(int drive) {
  act_on_termination();
  return ForwardingDos::current_directory(drive);
}

void TerminableDos::direct_console_output(char c) {
  act_on_termination();
  ForwardingDos::direct_console_output(c);
}

void TerminableDos::direct_console_text(std::string_view text) {
  act_on_termination();
  ForwardingDos::direct_console_text(text);
}

void TerminableDos::stream_output(std::string_view text) {
  act_on_termination();
  ForwardingDos::stream_output(text);
}

void TerminableDos::screen_put(int row, int column, char c) {
  act_on_termination();
  ForwardingDos::screen_put(row, column, c);
}

void TerminableDos::screen_write(int row, int column, std::string_view text) {
  act_on_termination();
  ForwardingDos::screen_write(row, column, text);
}

void TerminableDos::screen_scroll_up(int top, int bottom) {
  act_on_termination();
  ForwardingDos::screen_scroll_up(top, bottom);
}

void TerminableDos::screen_set_cursor(int row, int column) {
  act_on_termination();
  ForwardingDos::screen_set_cursor(row, column);
}

void TerminableDos::screen_show_cursor(bool visible) {
  act_on_termination();
  ForwardingDos::screen_show_cursor(visible);
}

void TerminableDos::console_flush() {
  act_on_termination();
  ForwardingDos::console_flush();
}

void TerminableDos::pause() {
  act_on_termination();
  ForwardingDos::pause();
}

void TerminableDos::flush_keyboard_and_read_key() {
  act_on_termination();
  ForwardingDos::flush_keyboard_and_read_key();
}

void TerminableDos::standard_error_line(std::string_view text) {
  act_on_termination();
  ForwardingDos::standard_error_line(text);
}

// A request that comes while the state is given back still ends the
// process by it: the run is over, but the parent is told how it ended.
void TerminableDos::give_back_state() {
  act_on_termination();
  ForwardingDos::give_back_state();
  if (!closing_ && termination_.requested()) termination_.end();
}

}  // namespace quillmar
