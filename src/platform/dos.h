// The DOS services Quillmar runs on, as one narrow interface in three
// facets.
//
// Everything the program asks of its host goes through `Dos`, which
// combines `DosFiles` (files by handle, the directory search, the names),
// `DosConsole` (the console device, the screen, the keyboard, standard
// error) and `DosProcess` (the command tail, the process state, the end
// from outside). Each part of the program takes the facet it uses. An
// implementation answers with DOS error codes, never with host error
// numbers or exceptions; the program turns those codes into its own
// run-time errors. Implementations: `linux_host::LinuxDos` and
// `windows::WindowsDos` (the hosts), `FakeDos` (in memory, for tests), and
// the decorators made on `ForwardingDos` or `ForwardingDosWith`
// (forwarding_dos.h), such as `TerminableDos` (the end from outside).
// Nothing in this header depends on the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quillmar {

// Every text is a string of 8-bit characters (code page 437), never
// translated.
using Bytes = std::string;

// DOS error codes as DOS reports them (the extended error numbers).
enum class DosError : std::uint16_t {
  none = 0,
  invalid_function = 1,
  file_not_found = 2,
  path_not_found = 3,
  too_many_open_files = 4,
  access_denied = 5,
  invalid_handle = 6,
  insufficient_memory = 8,
  invalid_access_code = 12,
  invalid_drive = 15,
  no_more_files = 18,
  // 19 to 31 are the device-level (critical) conditions, in the order of the
  // critical-error codes 0 to 12.
  write_protected = 19,
  unknown_unit = 20,
  drive_not_ready = 21,
  unknown_command = 22,
  data_error = 23,
  bad_request_length = 24,
  seek_error = 25,
  unknown_medium = 26,
  sector_not_found = 27,
  out_of_paper = 28,
  write_fault = 29,
  read_fault = 30,
  general_failure = 31,
  sharing_violation = 32,
  lock_violation = 33,
  file_exists = 80,
  cannot_make_entry = 82,
};

// True for the conditions DOS signals as critical errors.
constexpr bool is_device_level(DosError e) {
  const auto code = static_cast<std::uint16_t>(e);
  return code >= 19 && code <= 31;
}

template <class T>
struct DosResult {
  DosError error = DosError::none;
  T value{};
  bool ok() const { return error == DosError::none; }
};

using Handle = std::uint16_t;
inline constexpr Handle standard_input = 0;
inline constexpr Handle standard_output = 1;

enum class Access : std::uint8_t { read_only = 0, write_only = 1, read_write = 2 };

// DOS file attributes.
namespace attribute {
inline constexpr std::uint8_t read_only = 0x01;
inline constexpr std::uint8_t hidden = 0x02;
inline constexpr std::uint8_t system = 0x04;
inline constexpr std::uint8_t directory = 0x10;
inline constexpr std::uint8_t archive = 0x20;
}  // namespace attribute

struct DosVersion {
  int major = 0;
  int minor = 0;
  friend auto operator<=>(const DosVersion&, const DosVersion&) = default;
};

struct FoundFile {
  Bytes name;  // the short name, without its directory
  std::uint8_t attributes = 0;
  std::uint32_t size = 0;
};

// Device information of a handle: the bits the program looks at.
struct DeviceInfo {
  bool character_device = false;
  bool console_input = false;
  bool console_output = false;
};

// What a positioned read reports. A refused position (the seek) and a
// refused read are told apart because the program answers them differently.
struct ReadResult {
  DosError seek_error = DosError::none;
  DosError read_error = DosError::none;
  std::size_t count = 0;
};

// The host's own account of a call it refused or cut short: the host's
// path of the file the call concerned (the host file its name led to, or
// as far as the name led on the host) and the host's reason in its own
// words (its error text or system message). Both empty when there is none.
struct HostAccount {
  Bytes path;
  Bytes reason;
};

// The text screen of console mode: rows and columns counted from 1.
struct ScreenInfo {
  int rows = 25;
  int columns = 80;
  int cursor_row = 1;
  int cursor_column = 1;
};

// Files by handle, the directory search and the names that lead to them.
// Names are qualified names ("C:\DIR\NAME.EXT"); either separator may stand.
class DosFiles {
 public:
  virtual ~DosFiles() = default;

  // From 3.0 on, `extended_error` tells a sharing or lock violation apart.
  virtual DosVersion version() = 0;

  // Opens an existing file. A missing file is `file_not_found`, a missing
  // directory of its path `path_not_found`; a directory, or a read-only file
  // asked for writing, is `access_denied`.
  virtual DosResult<Handle> open(std::string_view name, Access access) = 0;
  // Creates a file of length 0 with ordinary attributes, replacing a file of
  // that name, and opens it for reading and writing.
  virtual DosResult<Handle> create(std::string_view name) = 0;
  virtual DosError close(Handle handle) = 0;
  // Writes at the handle's position. Fewer bytes than asked is a full disk,
  // not an error. A zero-byte write cuts the file at its position.
  virtual DosResult<std::size_t> write(Handle handle, std::span<const char> bytes) = 0;
  // Seek to the end; returns the new position, the file's length.
  virtual DosResult<std::uint32_t> seek_to_end(Handle handle) = 0;
  // An absolute seek followed by a read, as one call; the handle's position
  // afterwards is `position + count`. A read at or past the end is not an
  // error: it returns fewer bytes than asked, down to 0.
  virtual ReadResult read_at(Handle handle, std::uint32_t position, std::span<char> into) = 0;
  // The file's current length, leaving the handle's position as it was: what
  // DOS gives by asking the position, seeking to the end and seeking back.
  // Any refusal comes back as the error of the failing seek.
  virtual DosResult<std::uint32_t> file_length(Handle handle) = 0;

  // Starts a directory search for the files matching `pattern` (a qualified
  // name that may hold wildcards). With `attributes` 0 only ordinary and
  // read-only files are found: not hidden or system files, nor directories.
  // Nothing found is `file_not_found` (or `no_more_files`), a missing
  // directory `path_not_found`.
  virtual DosResult<FoundFile> find_first(std::string_view pattern, std::uint8_t attributes) = 0;
  // The next match of the search; `no_more_files` at its end.
  virtual DosResult<FoundFile> find_next() = 0;
  // Deletes a file; a read-only file is `access_denied`. A file measured
  // through `file_length` is deleted only while its name still leads to that
  // file and the file still has the length last measured. Else another
  // process may have written it, or put another in its place, since the
  // measure: `access_denied`, and nothing is deleted.
  virtual DosError remove(std::string_view name) = 0;
  // Whether two open handles hold the same file, whatever names they were
  // opened under (a host's links give one file several names). False when
  // either handle is not open.
  virtual bool same_file(Handle a, Handle b) = 0;
  // The extended error of the last failed call (DOS 3 and later).
  virtual DosError extended_error() = 0;
  // The host's account of the last call that was refused, or of a write
  // that came back short (a full disk), whichever came last; kept until the
  // next. For the operator who reads the run's log: the program's own
  // logic goes by the DOS codes alone.
  virtual HostAccount host_account() = 0;
  // The host's path of the file open under `handle` (as the host names it
  // now); "" when no file is open there.
  virtual Bytes host_path(Handle handle) = 0;

  // The host directory that `typed`, an argument as the operator typed it,
  // names exactly as typed: a host path ending in a separator, absolute or
  // relative to the working directory. Given out as a qualified directory
  // ending in a backslash ("C:\SRV\BBS\") that leads back to that very
  // directory, as the current directory does, also where its parts' DOS
  // names would lead elsewhere. "" when `typed` names no such directory, and
  // on a platform without host paths: the argument is then a DOS name like
  // any other. Never fails.
  virtual Bytes typed_directory(std::string_view typed) {
    static_cast<void>(typed);
    return {};
  }

  // 0 for A:, 2 for C:.
  virtual int current_drive() = 0;
  // The current directory of a drive (1 = A:, 0 = current) from its root,
  // without drive or leading separator ("" at the root, "BBS\GFILES"
  // deeper). A drive that does not exist is `invalid_drive`.
  virtual DosResult<Bytes> current_directory(int drive) = 0;
};

// The console device in its two modes, the keyboard and standard error.
class DosConsole {
 public:
  virtual ~DosConsole() = default;

  virtual DeviceInfo device_info(Handle handle) = 0;
  // One character to standard output, bypassing the console text output
  // (the bell, the failure reports). Never fails.
  virtual void direct_console_output(char c) = 0;
  // A text as direct console output, each character as
  // `direct_console_output` takes it, sent in one piece, at once and after
  // everything sent before, so that a report reaches the host whole.
  virtual void direct_console_text(std::string_view text) {
    for (const char c : text) direct_console_output(c);
  }

  // Stream mode: console text to standard output, as it stands. A failed
  // write is ignored. The text may be gathered, but goes out in order and
  // at the latest at `console_flush`.
  virtual void stream_output(std::string_view text) = 0;

  // Console mode: the text screen (what BIOS video and screen memory give).
  virtual ScreenInfo screen_info() = 0;
  // Puts a character at a cell; the screen's cursor does not move.
  virtual void screen_put(int row, int column, char c) = 0;
  // Puts the characters at the cells of one row from `column` on, as
  // `screen_put` would one by one.
  virtual void screen_write(int row, int column, std::string_view text) {
    for (const char c : text) screen_put(row, column++, c);
  }
  // Scrolls rows top..bottom up by one; the bottom row becomes blank.
  virtual void screen_scroll_up(int top, int bottom) = 0;
  virtual void screen_set_cursor(int row, int column) = 0;
  virtual void screen_show_cursor(bool visible) = 0;

  // Everything gathered for standard output or the screen goes out now.
  // Called before a report, a wait or the end of the run.
  virtual void console_flush() = 0;

  // The key wait: a fixed pause, then the keyboard's type-ahead is emptied
  // and one key is read without echo (Ctrl-C counts as a key).
  virtual void pause() = 0;
  virtual void flush_keyboard_and_read_key() = 0;

  // Whether standard error leads elsewhere than the console the run shows
  // its text on: a file, a pipe, another terminal, or a terminal while
  // standard output is redirected. There the operator sees no report, so
  // a line for the log is worth writing.
  virtual bool standard_error_apart() = 0;
  // One line to standard error, ended as the host ends lines. A failed
  // write is ignored.
  virtual void standard_error_line(std::string_view text) = 0;

  // Console output that reaches the console whole or not at all (a
  // record's progress update, a piece of gathered text) is made between
  // these two: no call acts on a request to end while the unit lasts; one
  // that is pending or comes meanwhile is acted on at the next call after
  // it. Units may nest; the outermost counts. Nothing by default.
  virtual void begin_console_unit() {}
  virtual void end_console_unit() {}
};

// The process: its command line, its load segment, the state it takes over
// while it runs, and its end from outside.
class DosProcess {
 public:
  virtual ~DosProcess() = default;

  // The bytes that follow the program's name on its command line.
  virtual Bytes command_tail() = 0;
  // The segment at which the program's code was loaded: fixed for one run.
  virtual std::uint16_t load_segment() = 0;

  // Takes over what the run holds while it lasts (break keys, the terminal's
  // settings) and gives it back; `give_back_state` is safe to call twice.
  virtual void take_over_state() = 0;
  virtual void give_back_state() = 0;

  // What the program does when the process is ended from outside (on the
  // host, a termination or hang-up signal): close its channels with their
  // buffered bytes and give the console and the process state back. The
  // platform runs it once, at the start of its next call but a few
  // (terminable_dos.h names them: `write` and `close`, made while a
  // channel's bytes are on their way, and the calls that only ask), and
  // then ends the process as it was asked to; only an end the host makes
  // at once (a fault) runs it from wherever the program was. An empty hook,
  // the default, lets the process end at once. A platform that cannot be
  // ended from outside keeps nothing (terminable_dos.h adds the rule).
  virtual void set_termination_hook(std::function<void()> hook) { static_cast<void>(hook); }
};

// The whole seam: what `main` builds and hands to the run.
class Dos : public DosFiles, public DosConsole, public DosProcess {};

}  // namespace quillmar
