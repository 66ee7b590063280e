// The DOS services over a Windows host, through Win32's wide calls.
//
// Drives are the host's drive letters with the current directories Windows
// keeps for them; names are code page 437 bytes, matched onto the host as
// host_entry.h tells. Files are shared for reading and writing with other
// processes (the board may hold them open), so a real conflict is a sharing
// or lock violation. Standard output that is the console is drawn through
// the console API like the text screen; anything else gets the exact bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/host/call_record.h"
#include "platform/host/dos_process.h"
#include "platform/host/found_files.h"
#include "platform/host/measured_files.h"
#include "platform/windows/console/console_screen.h"
#include "platform/windows/console/console_stream.h"
#include "platform/windows/host_entry.h"
#include "platform/windows/open_file.h"

namespace quillmar::windows {

class WindowsDos final : public Dos {
 public:
  // The command tail of the process's own command line.
  WindowsDos();
  explicit WindowsDos(Bytes command_tail);
  WindowsDos(const WindowsDos&) = delete;
  WindowsDos& operator=(const WindowsDos&) = delete;
  ~WindowsDos() override = default;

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
  void stream_output(std::string_view text) override;
  ScreenInfo screen_info() override;
  void screen_put(int row, int column, char c) override;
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

 private:
  friend class CallRecord<WindowsDos>;
  // The host's words for a failure (CallRecord): the path a DOS name leads
  // to, and the system message of the last Win32 error.
  Bytes name_path(std::string_view name);
  std::string last_error_reason(DosError extended);
  // Opens `path`, which the DOS name `name` led to.
  DosResult<Handle> open_host_file(std::string_view name, const std::wstring& path,
                                   unsigned long access, unsigned long disposition);
  bool output_is_console();
  // Null unless `identity` is the disk file of standard output or error, on
  // which console text would land; else the reason, in the host's words.
  // Standard output found so gets no console text from then on, and what it
  // gathered is dropped. Its direct output (the reports) goes to standard
  // error instead, unless that is kept out too: as one of the run's files, or
  // as a disk file that may be the other one, which the run has not come to.
  const char* standard_stream_file(const windows::FileIdentity& identity);

  Bytes tail_;
  // What current_directory handed out last for each drive, and the typed
  // directories handed out: the names built on them are followed back to
  // those host directories.
  windows::HandedOutDirectories handed_out_;
  HandleTable<windows::OpenFile> files_ = windows::standard_handle_table();
  MeasuredFiles<std::wstring, windows::FileIdentity> measured_;
  FoundFiles found_;
  CallRecord<WindowsDos> calls_{*this};
  bool output_is_run_file_ = false;
  bool error_kept_out_ = false;
  // Last, so that what they gathered goes out when the object goes.
  windows::ConsoleStream stream_;
  windows::ConsoleScreen screen_;
};

}  // namespace quillmar::windows
