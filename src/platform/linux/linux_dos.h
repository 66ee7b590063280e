// The DOS services over a Linux host.
//
// The host is one drive, C:, whose root is the host's root; the current
// directory is the process's working directory. Files are named as DOS names
// them; host names map to short names as dos_form.h and host_path.h tell. A file
// whose owner-write bit is clear is read-only, for every user; a host name
// beginning with a dot is hidden.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/host/call_record.h"
#include "platform/host/dos_process.h"
#include "platform/host/found_files.h"
#include "platform/host/measured_files.h"
#include "platform/linux/host_path.h"
#include "platform/linux/open_file.h"
#include "platform/linux/terminal/console_writer.h"
#include "platform/linux/terminal/terminal_screen.h"

namespace quillmar::linux_host {

class LinuxDos final : public Dos {
 public:
  // The command line as main receives it.
  LinuxDos(int argc, char** argv);
  // The program's arguments without its name, and the host directory taken
  // as the working directory ("" for the process's own).
  LinuxDos(std::vector<std::string> arguments, std::string working_directory);
  LinuxDos(const LinuxDos&) = delete;
  LinuxDos& operator=(const LinuxDos&) = delete;
  ~LinuxDos() override = default;

  Bytes command_tail() override;
  DosVersion version() override { return host_dos_version; }
  std::uint16_t load_segment() override { return image_load_segment(); }

  DosResult<Handle> open(std::string_view name, Access access) override;
  DosResult<Handle> create(std::string_view name) override;
  DosError close(Handle handle) override;
  DosResult<std::size_t> write(Handle handle, std::span<const char> bytes) override;
  DosResult<std::uint32_t> seek_to_end(Handle handle) override;
  ReadResult read_at(Handle handle, std::uint32_t position, std::span<char> into) override;
  DosResult<std::uint32_t> file_length(Handle handle) override;
  DosResult<FoundFile> find_first(std::string_view pattern, std::uint8_t attributes) override;
  DosResult<FoundFile> find_next() override;
  DosError remove(std::string_view name) override;
  bool same_file(Handle a, Handle b) override;
  DosError extended_error() override { return calls_.extended_error(); }
  HostAccount host_account() override { return calls_.account(); }
  Bytes host_path(Handle handle) override;
  Bytes typed_directory(std::string_view typed) override;
  int current_drive() override;
  DosResult<Bytes> current_directory(int drive) override;

  DeviceInfo device_info(Handle handle) override;
  void direct_console_output(char c) override;
  void direct_console_text(std::string_view text) override;
  void stream_output(std::string_view text) override;
  ScreenInfo screen_info() override;
  void screen_put(int row, int column, char c) override;
  void screen_write(int row, int column, std::string_view text) override;
  void screen_scroll_up(int top, int bottom) override;
  void screen_set_cursor(int row, int column) override;
  void screen_show_cursor(bool visible) override;
  void console_flush() override;
  void pause() override;
  void flush_keyboard_and_read_key() override;

  bool standard_error_apart() override;
  void standard_error_line(std::string_view text) override;

  void take_over_state() override;
  void give_back_state() override;

  // Console text goes out as a stream from now on, also on a terminal that
  // could be drawn on: for a process without the memory that drawing takes.
  void draw_no_screen() { screen_.draw_nothing(); }

 private:
  friend class CallRecord<LinuxDos>;
  // The host's words for a failure (CallRecord): the path a DOS name leads
  // to, and the reason errno gives.
  Bytes name_path(std::string_view name);
  const char* last_error_reason(DosError extended);
  // Opens the entry of `host` with `flags`, cutting it to length 0 when
  // `cut` says so, once it is known to be a file the program may have; with
  // `write_on_demand`, open for reading and given write access at its first
  // write (write_access.h).
  DosResult<Handle> open_entry(const linux_host::HostName& host, int flags, bool cut,
                               bool write_on_demand = false);
  // Null unless `status` is a regular file that is standard output or error,
  // on which console text would land; else the reason, in the host's words.
  // Standard output found so gets no console text from then on, and what it
  // gathered is dropped. Its direct output (the reports) goes to standard
  // error instead, unless that is kept out too: as one of the run's files, or
  // as a file that may be the other one, which the run has not come to.
  const char* standard_stream_file(const struct stat& status);
  // Standard output is a terminal that can be drawn on: the console.
  bool screen_drawn();
  // Decides, at the first console text, how it goes out.
  void choose_console_text();

  // The arguments as main received them, or as given.
  std::span<char* const> command_line_;
  std::vector<std::string> arguments_;
  linux_host::WorkingDirectory working_directory_;
  HandleTable<linux_host::OpenFile> files_ = linux_host::standard_handle_table();
  MeasuredFiles<linux_host::EntryPlace, linux_host::FileIdentity> measured_;
  FoundFiles found_;
  CallRecord<LinuxDos> calls_{*this};
  bool console_text_chosen_ = false;
  bool output_is_run_file_ = false;
  bool error_kept_out_ = false;
  std::optional<bool> output_is_terminal_;
  static constexpr int standard_output_fd = 1;
  static constexpr int standard_error_fd = 2;
  // Last, so that what they gathered goes out when the object goes.
  linux_host::ConsoleWriter console_{standard_output_fd};
  linux_host::TerminalScreen screen_{standard_output_fd};
};

}  // namespace quillmar::linux_host
