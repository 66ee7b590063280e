// The host's DOS services for a process that can be ended from outside.
#pragma once

#include <functional>

#include "platform/dos.h"

namespace quillmar::posix {

// Passes every call on to the host's services, and adds what belongs to
// the process as a whole: taking over the state also takes over the
// process's own (process_state.h), and giving back gives it back after the
// host's. A termination signal caught since the last call is acted on at the
// start of the next call other than a write or a close: the program's
// termination hook runs (its own calls pass straight on), then the process
// ends by that signal. A low-level fault runs the same hook from its signal
// handler, once.
class TerminableDos final : public Dos {
 public:
  explicit TerminableDos(Dos& host) : host_(host) {}
  TerminableDos(const TerminableDos&) = delete;
  TerminableDos& operator=(const TerminableDos&) = delete;
  ~TerminableDos() override;

  void set_termination_hook(std::function<void()> hook) override;

  Bytes command_tail() override;
  DosVersion version() override;
  std::uint16_t load_segment() override;

  DosResult<Handle> open(std::string_view name, Access access) override;
  DosResult<Handle> create(std::string_view name) override;
  DosError close(Handle handle) override;
  DosResult<std::size_t> read(Handle handle, std::span<char> into) override;
  DosResult<std::size_t> write(Handle handle, std::span<const char> bytes) override;
  DosResult<std::uint32_t> seek(Handle handle, std::uint32_t position) override;
  DosResult<std::uint32_t> seek_to_end(Handle handle) override;
  ReadResult read_at(Handle handle, std::uint32_t position, std::span<char> into) override;
  DosResult<std::uint32_t> file_length(Handle handle) override;
  DosResult<FoundFile> find_first(std::string_view pattern, std::uint8_t attributes) override;
  DosResult<FoundFile> find_next() override;
  DosError remove(std::string_view name) override;
  DosError extended_error() override;
  int current_drive() override;
  DosResult<Bytes> current_directory(int drive) override;

  DeviceInfo device_info(Handle handle) override;
  void direct_console_output(char c) override;
  void stream_output(std::string_view text) override;
  ScreenInfo screen_info() override;
  void screen_put(int row, int column, char c) override;
  void screen_scroll_up(int top, int bottom) override;
  void screen_set_cursor(int row, int column) override;
  void screen_show_cursor(bool visible) override;
  void console_flush() override;
  void pause() override;
  void flush_keyboard_and_read_key() override;

  void take_over_state() override;
  void give_back_state() override;

 private:
  void act_on_termination() {
    if (termination_signal_caught() && !closing_) end_by_termination();
  }
  static bool termination_signal_caught();
  [[noreturn]] void end_by_termination();
  static void close_after_fault(void* self);

  Dos& host_;
  std::function<void()> hook_;
  bool closing_ = false;
};

}  // namespace quillmar::posix
