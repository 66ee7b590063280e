// The platform of a process that can be ended from outside.
#pragma once

#include <functional>

#include "platform/forwarding_dos.h"
#include "platform/termination.h"

namespace quillmar {

// Passes every call on to the host's services and acts on a request to end
// (`Termination`) at the start of the next call that is not a write, a close
// (both made while a channel's bytes are on their way) or a call that only
// asks (the version, the device information, the screen's size). Acting, it
// runs the program's termination hook, whose own calls pass straight on,
// gives the state back and ends the process as it was asked to. Within
// a console unit no call acts, so that the unit reaches the console whole.
// An end the host makes at once runs the same hook, once.
class TerminableDos final : public ForwardingDos {
 public:
  TerminableDos(Dos& host, Termination& termination)
      : ForwardingDos(host), termination_(termination) {}
  TerminableDos(const TerminableDos&) = delete;
  TerminableDos& operator=(const TerminableDos&) = delete;
  ~TerminableDos() override;

  void set_termination_hook(std::function<void()> hook) override;

  DosResult<Handle> open(std::string_view name, Access access) override;
  DosResult<Handle> create(std::string_view name) override;
  DosResult<std::uint32_t> seek_to_end(Handle handle) override;
  ReadResult read_at(Handle handle, std::uint32_t position, std::span<char> into) override;
  DosResult<std::uint32_t> file_length(Handle handle) override;
  DosResult<FoundFile> find_first(std::string_view pattern, std::uint8_t attributes) override;
  DosResult<FoundFile> find_next() override;
  DosError remove(std::string_view name) override;
  Bytes typed_directory(std::string_view typed) override;
  DosResult<Bytes> current_directory(int drive) override;

  void direct_console_output(char c) override;
  void direct_console_text(std::string_view text) override;
  void stream_output(std::string_view text) override;
  void screen_put(int row, int column, char c) override;
  void screen_write(int row, int column, std::string_view text) override;
  void screen_scroll_up(int top, int bottom) override;
  void screen_set_cursor(int row, int column) override;
  void screen_show_cursor(bool visible) override;
  void console_flush() override;
  void pause() override;
  void flush_keyboard_and_read_key() override;
  void standard_error_line(std::string_view text) override;

  void give_back_state() override;

  void begin_console_unit() override { ++units_; }
  void end_console_unit() override { --units_; }

 private:
  // Made at almost every call, reads and writes among them: the request,
  // nearly always absent, is asked first.
  void act_on_termination() {
    if (termination_.requested() && !closing_ && units_ == 0) end_by_termination();
  }
  void end_by_termination();
  static void close_at_once(void* self);

  Termination& termination_;
  std::function<void()> hook_;
  bool closing_ = false;
  // The console units under way (dos.h).
  int units_ = 0;
};

}  // namespace quillmar
