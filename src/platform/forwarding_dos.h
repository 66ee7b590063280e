// A `Dos` that passes every call on to another one: the base of a platform
// object that adds a rule to some calls and leaves the others alone, so
// that the list of calls is written once, here.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/dos.h"

namespace quillmar {

// The seam's calls, one name each, as ForwardingDosWith names them to its
// rule.
enum class DosCall : std::uint8_t {
  version,
  open,
  create,
  close,
  write,
  seek_to_end,
  read_at,
  file_length,
  find_first,
  find_next,
  remove,
  same_file,
  extended_error,
  host_account,
  host_path,
  typed_directory,
  current_drive,
  current_directory,

  device_info,
  direct_console_output,
  direct_console_text,
  stream_output,
  screen_info,
  screen_put,
  screen_write,
  screen_scroll_up,
  screen_set_cursor,
  screen_show_cursor,
  console_flush,
  pause,
  flush_keyboard_and_read_key,
  standard_error_apart,
  standard_error_line,
  begin_console_unit,
  end_console_unit,

  command_tail,
  load_segment,
  take_over_state,
  give_back_state,
  set_termination_hook,
};

// Passes every call on to `target`. `Rule`, the class made on it, has
// `before_call(DosCall)` called with the name of each call before it is
// passed on, so that a rule for many calls is written once and overrides
// none of them.
template <class Rule>
class ForwardingDosWith : public Dos {
 public:
  explicit ForwardingDosWith(Dos& target) : target_(target) {}
  ForwardingDosWith(const ForwardingDosWith&) = delete;
  ForwardingDosWith& operator=(const ForwardingDosWith&) = delete;

  DosVersion version() override {
    before(DosCall::version);
    return target_.version();
  }
  DosResult<Handle> open(std::string_view name, Access access) override {
    before(DosCall::open);
    return target_.open(name, access);
  }
  DosResult<Handle> create(std::string_view name) override {
    before(DosCall::create);
    return target_.create(name);
  }
  DosError close(Handle handle) override {
    before(DosCall::close);
    return target_.close(handle);
  }
  DosResult<std::size_t> write(Handle handle, std::span<const char> bytes) override {
    before(DosCall::write);
    return target_.write(handle, bytes);
  }
  DosResult<std::uint32_t> seek_to_end(Handle handle) override {
    before(DosCall::seek_to_end);
    return target_.seek_to_end(handle);
  }
  ReadResult read_at(Handle handle, std::uint32_t position, std::span<char> into) override {
    before(DosCall::read_at);
    return target_.read_at(handle, position, into);
  }
  DosResult<std::uint32_t> file_length(Handle handle) override {
    before(DosCall::file_length);
    return target_.file_length(handle);
  }
  DosResult<FoundFile> find_first(std::string_view pattern, std::uint8_t attributes) override {
    before(DosCall::find_first);
    return target_.find_first(pattern, attributes);
  }
  DosResult<FoundFile> find_next() override {
    before(DosCall::find_next);
    return target_.find_next();
  }
  DosError remove(std::string_view name) override {
    before(DosCall::remove);
    return target_.remove(name);
  }
  bool same_file(Handle a, Handle b) override {
    before(DosCall::same_file);
    return target_.same_file(a, b);
  }
  DosError extended_error() override {
    before(DosCall::extended_error);
    return target_.extended_error();
  }
  HostAccount host_account() override {
    before(DosCall::host_account);
    return target_.host_account();
  }
  Bytes host_path(Handle handle) override {
    before(DosCall::host_path);
    return target_.host_path(handle);
  }
  Bytes typed_directory(std::string_view typed) override {
    before(DosCall::typed_directory);
    return target_.typed_directory(typed);
  }
  int current_drive() override {
    before(DosCall::current_drive);
    return target_.current_drive();
  }
  DosResult<Bytes> current_directory(int drive) override {
    before(DosCall::current_directory);
    return target_.current_directory(drive);
  }

  DeviceInfo device_info(Handle handle) override {
    before(DosCall::device_info);
    return target_.device_info(handle);
  }
  void direct_console_output(char c) override {
    before(DosCall::direct_console_output);
    target_.direct_console_output(c);
  }
  void direct_console_text(std::string_view text) override {
    before(DosCall::direct_console_text);
    target_.direct_console_text(text);
  }
  void stream_output(std::string_view text) override {
    before(DosCall::stream_output);
    target_.stream_output(text);
  }
  ScreenInfo screen_info() override {
    before(DosCall::screen_info);
    return target_.screen_info();
  }
  void screen_put(int row, int column, char c) override {
    before(DosCall::screen_put);
    target_.screen_put(row, column, c);
  }
  void screen_write(int row, int column, std::string_view text) override {
    before(DosCall::screen_write);
    target_.screen_write(row, column, text);
  }
  void screen_scroll_up(int top, int bottom) override {
    before(DosCall::screen_scroll_up);
    target_.screen_scroll_up(top, bottom);
  }
  void screen_set_cursor(int row, int column) override {
    before(DosCall::screen_set_cursor);
    target_.screen_set_cursor(row, column);
  }
  void screen_show_cursor(bool visible) override {
    before(DosCall::screen_show_cursor);
    target_.screen_show_cursor(visible);
  }
  void console_flush() override {
    before(DosCall::console_flush);
    target_.console_flush();
  }
  void pause() override {
    before(DosCall::pause);
    target_.pause();
  }
  void flush_keyboard_and_read_key() override {
    before(DosCall::flush_keyboard_and_read_key);
    target_.flush_keyboard_and_read_key();
  }
  bool standard_error_apart() override {
    before(DosCall::standard_error_apart);
    return target_.standard_error_apart();
  }
  void standard_error_line(std::string_view text) override {
    before(DosCall::standard_error_line);
    target_.standard_error_line(text);
  }
  void begin_console_unit() override {
    before(DosCall::begin_console_unit);
    target_.begin_console_unit();
  }
  void end_console_unit() override {
    before(DosCall::end_console_unit);
    target_.end_console_unit();
  }

  Bytes command_tail() override {
    before(DosCall::command_tail);
    return target_.command_tail();
  }
  std::uint16_t load_segment() override {
    before(DosCall::load_segment);
    return target_.load_segment();
  }
  void take_over_state() override {
    before(DosCall::take_over_state);
    target_.take_over_state();
  }
  void give_back_state() override {
    before(DosCall::give_back_state);
    target_.give_back_state();
  }
  void set_termination_hook(std::function<void()> hook) override {
    before(DosCall::set_termination_hook);
    target_.set_termination_hook(std::move(hook));
  }

 protected:
  Dos& target() { return target_; }

 private:
  // Bound at compile time, so that a call the rule lets through is passed
  // on as if there were no rule.
  void before(DosCall call) { static_cast<Rule&>(*this).before_call(call); }

  Dos& target_;
};

// Passes every call on as it is: the base of a decorator that changes a
// call or two by overriding them.
class ForwardingDos : public ForwardingDosWith<ForwardingDos> {
 public:
  using ForwardingDosWith::ForwardingDosWith;

 private:
  friend ForwardingDosWith<ForwardingDos>;
  void before_call(DosCall) {}
};

}  // namespace quillmar
