// A `Dos` that passes every call on to another one: the base of a platform
// object that adds a rule to some calls and leaves the others alone, so
// that the list of calls is written once, here.
#pragma once

#include "platform/dos.h"

namespace quillmar {

class ForwardingDos : public Dos {
 public:
  explicit ForwardingDos(Dos& target) : target_(target) {}
  ForwardingDos(const ForwardingDos&) = delete;
  ForwardingDos& operator=(const ForwardingDos&) = delete;

  Bytes command_tail() override { return target_.command_tail(); }
  DosVersion version() override { return target_.version(); }
  std::uint16_t load_segment() override { return target_.load_segment(); }

  DosResult<Handle> open(std::string_view name, Access access) override {
    return target_.open(name, access);
  }
  DosResult<Handle> create(std::string_view name) override { return target_.create(name); }
  DosError close(Handle handle) override { return target_.close(handle); }
  DosResult<std::size_t> write(Handle handle, std::span<const char> bytes) override {
    return target_.write(handle, bytes);
  }
  DosResult<std::uint32_t> seek_to_end(Handle handle) override {
    return target_.seek_to_end(handle);
  }
  ReadResult read_at(Handle handle, std::uint32_t position, std::span<char> into) override {
    return target_.read_at(handle, position, into);
  }
  DosResult<std::uint32_t> file_length(Handle handle) override {
    return target_.file_length(handle);
  }
  DosResult<FoundFile> find_first(std::string_view pattern, std::uint8_t attributes) override {
    return target_.find_first(pattern, attributes);
  }
  DosResult<FoundFile> find_next() override { return target_.find_next(); }
  DosError remove(std::string_view name) override { return target_.remove(name); }
  bool same_file(Handle a, Handle b) override { return target_.same_file(a, b); }
  DosError extended_error() override { return target_.extended_error(); }
  HostAccount host_account() override { return target_.host_account(); }
  Bytes host_path(Handle handle) override { return target_.host_path(handle); }
  Bytes typed_directory(std::string_view typed) override { return target_.typed_directory(typed); }
  int current_drive() override { return target_.current_drive(); }
  DosResult<Bytes> current_directory(int drive) override {
    return target_.current_directory(drive);
  }

  DeviceInfo device_info(Handle handle) override { return target_.device_info(handle); }
  void direct_console_output(char c) override { target_.direct_console_output(c); }
  void direct_console_text(std::string_view text) override { target_.direct_console_text(text); }
  void stream_output(std::string_view text) override { target_.stream_output(text); }
  ScreenInfo screen_info() override { return target_.screen_info(); }
  void screen_put(int row, int column, char c) override { target_.screen_put(row, column, c); }
  void screen_write(int row, int column, std::string_view text) override {
    target_.screen_write(row, column, text);
  }
  void screen_scroll_up(int top, int bottom) override { target_.screen_scroll_up(top, bottom); }
  void screen_set_cursor(int row, int column) override { target_.screen_set_cursor(row, column); }
  void screen_show_cursor(bool visible) override { target_.screen_show_cursor(visible); }
  void console_flush() override { target_.console_flush(); }
  void pause() override { target_.pause(); }
  void flush_keyboard_and_read_key() override { target_.flush_keyboard_and_read_key(); }

  bool standard_error_apart() override { return target_.standard_error_apart(); }
  void standard_error_line(std::string_view text) override { target_.standard_error_line(text); }

  void take_over_state() override { target_.take_over_state(); }
  void give_back_state() override { target_.give_back_state(); }

  void set_termination_hook(std::function<void()> hook) override {
    target_.set_termination_hook(std::move(hook));
  }
  void begin_console_unit() override { target_.begin_console_unit(); }
  void end_console_unit() override { target_.end_console_unit(); }

 protected:
  Dos& target() { return target_; }

 private:
  Dos& target_;
};

}  // namespace quillmar
