// An in-memory `Dos` for tests: a disk of drives, directories and files, a
// console that keeps what it is given, failures injected at any call, and
// a record of every call that touches files.
//
// Behaviour follows the Dos contract. Where that leaves a choice the fake
// does as DOS does:
// - A missing drive in a file name is `path_not_found`, as a DOS open
//   answers (only `current_directory` answers `invalid_drive`).
// - A directory, or a drive's root, is `access_denied` to open, create and
//   remove. A read-only file is `access_denied` to open for writing, to
//   create over and to remove.
// - Read on a write-only handle and write on a read-only one are
//   `access_denied`; an unknown handle is `invalid_handle`.
// - Handles are the lowest free numbers from 5; DOS's table holds 20, so the
//   16th file open at once is `too_many_open_files`, whatever the name.
// - Create keeps the file's identity: handles already open on it see it cut
//   to length 0. A file removed while open stays usable through its handles.
// - A zero-byte write cuts or lengthens the file to the handle's position;
//   bytes skipped by a write past the end are zeros.
// - The directory search takes a snapshot of the matches at find_first, in
//   the order of their names, which it gives upper-cased as directory entries
//   hold them; "." and ".." are not listed. A failed find_first ends the
//   search, so find_next answers `no_more_files`.
// - An injected failure returns exactly the error given: a sharing
//   violation is injected as `access_denied` with the extended error
//   `sharing_violation`, as DOS reports it.
// - extended_error() keeps the extended error of the last failed call; a
//   call that succeeds does not clear it. It is `none` before any failure.
// - A close that fails still gives the handle up, as DOS does.
// - The host's account of a refusal names the call as log() does ("open
//   C:\X rw") and gives the extended error's name as its reason; a short
//   write's reason is "disk full". host_path() of a handle is the name the
//   file was opened or created under.
// - Direct console output reaches the screen too when standard output is
//   the console, as a teletype writes it: at the cursor, moving it, a line
//   feed scrolling the whole screen at its last row.
// Setup mistakes (a file over a directory, a missing drive) throw
// std::invalid_argument; screen cells outside the screen throw
// std::out_of_range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fake/fake_console.h"
#include "fake/fake_faults.h"
#include "fake/fake_file_system.h"
#include "fake/fake_screen.h"
#include "platform/dos.h"

namespace quillmar {

class FakeDos final : public Dos {
 public:
  using Call = FakeCall;

  // A console or process event, with where it fell among the output and the
  // file calls: `stdout_size` bytes of stdout_bytes() and `log_size` lines
  // of log() came before it.
  struct Event {
    enum class Kind {
      console_flush,
      pause,
      key_wait,
      take_over_state,
      give_back_state,
      standard_error_line
    };
    Kind kind;
    std::size_t stdout_size = 0;
    std::size_t log_size = 0;
    friend bool operator==(const Event&, const Event&) = default;
  };

  // Drive C: alone and current, at its root; DOS 5.0; load segment 0x1234;
  // an empty command tail; standard input and output not the console; a
  // blank 25 x 80 screen with the cursor at row 1, column 1.
  FakeDos() = default;
  FakeDos(const FakeDos&) = delete;
  FakeDos& operator=(const FakeDos&) = delete;

  // --- Setup: process ---

  void set_command_tail(Bytes tail) { command_tail_ = std::move(tail); }
  // The fake has no host paths: `typed_directory` gives out `directory` (a
  // qualified directory of its disk, "C:\BBS\") for `typed` alone.
  void set_typed_directory(Bytes typed, Bytes directory) {
    typed_directory_ = {std::move(typed), std::move(directory)};
  }
  void set_version(DosVersion version) { version_ = version; }
  void set_load_segment(std::uint16_t segment) { load_segment_ = segment; }

  // --- Setup and inspection: disk ---
  // Names as for the Dos calls; setup makes missing directories on the way.

  void add_drive(char letter) { files_.add_drive(letter); }
  void set_current_drive(char letter) { files_.set_current_drive(letter); }
  // `path` from the root, without drive or leading separator ("BBS\GFILES");
  // the directory is made when missing.
  void set_current_directory(char letter, std::string_view path) {
    files_.set_current_directory(letter, path);
  }
  void add_directory(std::string_view name) { files_.add_directory(name); }
  // Makes or replaces a file. `attributes` of the attribute namespace, not
  // the directory bit.
  void add_file(std::string_view name, Bytes bytes, std::uint8_t attributes = 0) {
    files_.add_file(name, std::move(bytes), attributes);
  }
  // A second name for an existing file, as a host's link gives one.
  void add_link(std::string_view name, std::string_view existing) {
    files_.add_link(name, existing);
  }

  // A file or a directory of that name.
  bool exists(std::string_view name);
  // The bytes of a file; nothing for a directory or a missing name.
  std::optional<Bytes> file_bytes(std::string_view name);
  // The attributes of a file or directory (a directory has attribute::directory).
  std::optional<std::uint8_t> attributes(std::string_view name);

  // --- Failures ---
  // `nth` counts from 1, 0 fails every call. The failing call changes
  // nothing and returns `error`; extended_error() then tells `extended`,
  // which is `error` unless given.

  void fail(Call call, unsigned nth, DosError error, std::optional<DosError> extended = {});
  // The nth call of any kind, counted as total_calls() counts.
  void fail_any(unsigned nth, DosError error, std::optional<DosError> extended = {});
  // The nth write writes only its first `count` bytes and returns that
  // count, without an error: a full disk.
  void short_write(unsigned nth, std::size_t count) { faults_.short_write(nth, count); }
  // Runs `action` as the nth call (counted as total_calls() counts) is
  // entered, before it is made; null for none.
  void at_call(unsigned nth, std::function<void()> action) {
    faults_.at_call(nth, std::move(action));
  }
  // Runs `action` right after the `nth` close (counted from 1), as another
  // process would act on the files between two calls of the program.
  void on_close(unsigned nth, std::function<void()> action) {
    after_close_ = {nth, std::move(action)};
  }

  // Calls made, failed ones included.
  unsigned call_count(Call call) const { return faults_.call_count(call); }
  unsigned total_calls() const { return faults_.total_calls(); }

  // --- Record of the file calls ---

  // One line per call that can fail, names as given: "open C:\BBS\USER.LST rw"
  // (access r, w or rw), "create NAME", "close 5", "write 6 512",
  // "seek_to_end 5", "read_at 5 0 2089" (position, bytes asked),
  // "file_length 5", "find_first PATTERN 0" (attributes), "find_next",
  // "remove NAME", "current_directory 0". A failed call ends in " -> " and
  // the error's name ("open C:\X rw -> file_not_found"); read_at names the
  // stage that failed ("read_at 5 0 2089 -> read access_denied").
  const std::vector<std::string>& log() const { return log_; }
  // Names of the successful opens, creates and removes, as given.
  const std::vector<Bytes>& files_opened() const { return opened_; }
  const std::vector<Bytes>& files_created() const { return created_; }
  const std::vector<Bytes>& files_removed() const { return removed_; }
  std::size_t open_handles() const { return channels_.size(); }
  unsigned extended_error_calls() const { return extended_error_calls_; }

  // --- Console setup and inspection ---

  // Unset handles are no device (a file), so by default output goes in
  // stream mode.
  void set_device_info(Handle handle, DeviceInfo info) { device_info_[handle] = info; }
  // Standard input and output on the console device or not.
  void set_console(bool input_is_console, bool output_is_console);

  // A blank screen of that size with the cursor there, shown.
  void set_screen(int rows, int columns, int cursor_row, int cursor_column) {
    screen_.reset(rows, columns, cursor_row, cursor_column);
  }
  void set_screen_row(int row, std::string_view text) { screen_.set_row(row, text); }
  std::string screen_row(int row) const { return screen_.row(row); }
  bool cursor_visible() const { return screen_.cursor_visible(); }

  // See FakeConsole for how stream output reaches standard output.
  const Bytes& stream_bytes() const { return console_.stream_bytes(); }
  const Bytes& direct_bytes() const { return console_.direct_bytes(); }
  const Bytes& stdout_bytes() const { return console_.stdout_bytes(); }
  const Bytes& unflushed_stream_bytes() const { return console_.unflushed_stream_bytes(); }
  unsigned console_flush_count() const { return console_.flush_count(); }

  // See FakeConsole for the keyboard's model.
  void push_key(char c) { console_.push_key(c); }
  void push_key_after_flush(char c) { console_.push_key_after_flush(c); }
  unsigned pause_count() const { return console_.pause_count(); }
  unsigned key_wait_count() const { return console_.key_wait_count(); }
  const Bytes& keys_read() const { return console_.keys_read(); }
  const Bytes& keys_discarded() const { return console_.keys_discarded(); }

  // Standard error apart from the console or not (by default not).
  void set_standard_error_apart(bool apart) { standard_error_apart_ = apart; }
  // The lines written to standard error, each ended by a line feed.
  const Bytes& standard_error_bytes() const { return standard_error_; }

  unsigned take_over_count() const { return take_overs_; }
  unsigned give_back_count() const { return give_backs_; }
  bool state_taken() const { return state_taken_; }

  const std::vector<Event>& events() const { return events_; }

  // --- Dos ---

  Bytes command_tail() override { return command_tail_; }
  DosVersion version() override { return version_; }
  std::uint16_t load_segment() override { return load_segment_; }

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
  DosError extended_error() override;
  HostAccount host_account() override { return account_; }
  Bytes host_path(Handle handle) override;
  Bytes typed_directory(std::string_view typed) override {
    return typed == typed_directory_.first ? typed_directory_.second : Bytes{};
  }
  int current_drive() override { return files_.current_drive(); }
  DosResult<Bytes> current_directory(int drive) override;

  DeviceInfo device_info(Handle handle) override;
  void direct_console_output(char c) override;
  void stream_output(std::string_view text) override { console_.stream_output(text); }
  ScreenInfo screen_info() override { return screen_.info(); }
  void screen_put(int row, int column, char c) override { screen_.put(row, column, c); }
  void screen_scroll_up(int top, int bottom) override { screen_.scroll_up(top, bottom); }
  void screen_set_cursor(int row, int column) override { screen_.set_cursor(row, column); }
  void screen_show_cursor(bool visible) override { screen_.show_cursor(visible); }
  void console_flush() override;
  void pause() override;
  void flush_keyboard_and_read_key() override;
  bool standard_error_apart() override { return standard_error_apart_; }
  void standard_error_line(std::string_view text) override;
  void take_over_state() override;
  void give_back_state() override;

 private:
  // An open file.
  struct Channel {
    std::shared_ptr<FakeFile> file;
    Access access = Access::read_only;
    std::uint32_t position = 0;
    // Where the file was opened: its directory and its name, upper-cased.
    const FakeDirectory* directory = nullptr;
    Bytes name;
    // The name as the open or the create was given it.
    Bytes given_name;
  };
  // The file a name led to when its length was last measured, and that
  // length.
  struct Measure {
    std::shared_ptr<FakeFile> file;
    std::size_t length = 0;
  };
  using Place = std::pair<const FakeDirectory*, Bytes>;

  // The lowest free handle, or nothing when the table is full.
  std::optional<Handle> free_handle() const;
  Channel* channel(Handle handle);
  Handle open_channel(std::shared_ptr<FakeFile> file, Access access, const FakeLocation& place,
                      std::string_view given_name);
  // Logs a failed call, keeps its extended error and returns its error.
  // `stage` names the failing part of a call made of two ("seek ").
  DosError note_error(std::string line, InjectedFailure failure, std::string_view stage = {});
  DosError note_error(std::string line, DosError error) {
    return note_error(std::move(line), {error, error});
  }
  void note(Event::Kind kind);
  // Counts a call that can fail.
  std::optional<InjectedFailure> enter(Call call) { return faults_.enter(call); }
  void teletype(char c);

  FakeFileSystem files_;
  FaultPlan faults_;
  FakeConsole console_;
  FakeScreen screen_;

  Bytes command_tail_;
  std::pair<Bytes, Bytes> typed_directory_;
  DosVersion version_{5, 0};
  std::uint16_t load_segment_ = 0x1234;

  std::map<Handle, Channel> channels_;
  std::map<Place, Measure> measures_;
  std::pair<unsigned, std::function<void()>> after_close_;
  unsigned closes_ = 0;
  std::map<Handle, DeviceInfo> device_info_;
  std::vector<FoundFile> search_;
  std::size_t search_next_ = 0;
  DosError extended_error_ = DosError::none;
  unsigned extended_error_calls_ = 0;
  HostAccount account_;
  bool standard_error_apart_ = false;
  Bytes standard_error_;

  std::vector<std::string> log_;
  std::vector<Bytes> opened_;
  std::vector<Bytes> created_;
  std::vector<Bytes> removed_;
  std::vector<Event> events_;
  unsigned take_overs_ = 0;
  unsigned give_backs_ = 0;
  bool state_taken_ = false;
};

}  // namespace quillmar
