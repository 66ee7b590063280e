/*
 * Forwards each DOS service to the wrapped host and, ahead of most of them, looks for a
 * termination signal that was caught but not yet acted on. When there is one, the termination hook
 * runs and the process ends inside that call, so the caller never gets control back. `closing_` is
 * set before the hook starts and is never cleared; it lets the hook's own calls through to the
 * host and keeps the hook from running twice. The fault path shares the hook and the flag, but
 * returns to the signal handler that called it.
 */
#include "platform/posix/terminable_dos.h"

#include <utility>

#include "platform/posix/process_state.h"

namespace quillmar::posix {

// The registration holds a bare pointer to this object, so it must be withdrawn before the object
// goes.
TerminableDos::~TerminableDos() { set_fault_closing(nullptr, nullptr); }

void TerminableDos::set_termination_hook(std::function<void()> hook) {
  hook_ = std::move(hook);
  // An empty hook withdraws the registration. Otherwise the hook is stored before the callback is
  // registered, so a fault right afterwards finds it in place.
  if (hook_) {
    set_fault_closing(&TerminableDos::close_after_fault, this);
  } else {
    set_fault_closing(nullptr, nullptr);
  }
}

bool TerminableDos::termination_signal_caught() { return termination_signal() != 0; }

void TerminableDos::end_by_termination() {
  // Must precede the hook: the signal stays noted, so the hook's first checked call would
  // otherwise enter this function again, without end.
  closing_ = true;
  if (hook_) hook_();
  end_by_termination_signal();
}

// Static, with the object passed as a plain pointer, because the handler takes only a function and
// a context. A fault inside a running hook finds `closing_` set and returns, leaving the hook
// unrepeated.
void TerminableDos::close_after_fault(void* self) {
  auto& dos = *static_cast<TerminableDos*>(self);
  if (dos.closing_ || !dos.hook_) return;
  dos.closing_ = true;
  dos.hook_();
}

// These three only report facts about the run, so they go through without the check and a pending
// termination waits for a later call.
Bytes TerminableDos::command_tail() { return host_.command_tail(); }
DosVersion TerminableDos::version() { return host_.version(); }
std::uint16_t TerminableDos::load_segment() { return host_.load_segment(); }

DosResult<Handle> TerminableDos::open(std::string_view name, Access access) {
  act_on_termination();
  return host_.open(name, access);
}

DosResult<Handle> TerminableDos::create(std::string_view name) {
  act_on_termination();
  return host_.create(name);
}

// A close and a write are made while a channel's bytes are on their way;
// the termination waits for the next call.
DosError TerminableDos::close(Handle handle) { return host_.close(handle); }

DosResult<std::size_t> TerminableDos::read(Handle handle, std::span<char> into) {
  act_on_termination();
  return host_.read(handle, into);
}

DosResult<std::size_t> TerminableDos::write(Handle handle, std::span<const char> bytes) {
  return host_.write(handle, bytes);
}

DosResult<std::uint32_t> TerminableDos::seek(Handle handle, std::uint32_t position) {
  act_on_termination();
  return host_.seek(handle, position);
}

DosResult<std::uint32_t> TerminableDos::seek_to_end(Handle handle) {
  act_on_termination();
  return host_.seek_to_end(handle);
}

ReadResult TerminableDos::read_at(Handle handle, std::uint32_t position, std::span<char> into) {
  act_on_termination();
  return host_.read_at(handle, position, into);
}

DosResult<std::uint32_t> TerminableDos::file_length(Handle handle) {
  act_on_termination();
  return host_.file_length(handle);
}

DosResult<FoundFile> TerminableDos::find_first(std::string_view pattern, std::uint8_t attributes) {
  act_on_termination();
  return host_.find_first(pattern, attributes);
}

DosResult<FoundFile> TerminableDos::find_next() {
  act_on_termination();
  return host_.find_next();
}

DosError TerminableDos::remove(std::string_view name) {
  act_on_termination();
  return host_.remove(name);
}

// Unchecked, so that a caller asking about a failure it has just seen gets the answer.
DosError TerminableDos::extended_error() { return host_.extended_error(); }

int TerminableDos::current_drive() { return host_.current_drive(); }

DosResult<Bytes> TerminableDos::current_directory(int drive) {
  act_on_termination();
  return host_.current_directory(drive);
}

DeviceInfo TerminableDos::device_info(Handle handle) { return host_.device_info(handle); }

void TerminableDos::direct_console_output(char c) {
  act_on_termination();
  host_.direct_console_output(c);
}

void TerminableDos::stream_output(std::string_view text) {
  act_on_termination();
  host_.stream_output(text);
}

ScreenInfo TerminableDos::screen_info() { return host_.screen_info(); }

void TerminableDos::screen_put(int row, int column, char c) {
  act_on_termination();
  host_.screen_put(row, column, c);
}

void TerminableDos::screen_scroll_up(int top, int bottom) {
  act_on_termination();
  host_.screen_scroll_up(top, bottom);
}

void TerminableDos::screen_set_cursor(int row, int column) {
  act_on_termination();
  host_.screen_set_cursor(row, column);
}

void TerminableDos::screen_show_cursor(bool visible) {
  act_on_termination();
  host_.screen_show_cursor(visible);
}

void TerminableDos::console_flush() {
  act_on_termination();
  host_.console_flush();
}

void TerminableDos::pause() {
  act_on_termination();
  host_.pause();
}

void TerminableDos::flush_keyboard_and_read_key() {
  act_on_termination();
  host_.flush_keyboard_and_read_key();
}

// No check here. The host's own take-over comes first; `take_over_process_state` returns at once
// if the state is already taken, so a host that took it over itself does no harm.
void TerminableDos::take_over_state() {
  host_.take_over_state();
  take_over_process_state();
}

void TerminableDos::give_back_state() {
  // Checked while the state is still held, so a signal noted during the run ends the process here,
  // after the hook. When the hook itself calls this method, `closing_` lets it go on to the giving
  // back.
  act_on_termination();
  host_.give_back_state();
  give_back_process_state();
}

}  // namespace quillmar::posix
