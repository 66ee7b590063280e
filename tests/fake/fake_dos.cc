/*
 * Carries out the Dos calls on an in-memory disk, console and screen. A file call builds its log
 * line, passes through enter(), which counts it and may inject a failure, and then checks handles
 * and names before it changes the disk; close alone gives up its handle first. Open and create add
 * a Channel to the handle table, and later calls work on the FakeFile that the channel shares with
 * the directory entry. Refusals leave through note_error, which keeps the log, the extended error
 * and the host's account in step.
 */
#include "fake/fake_dos.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "fake/dos_error_name.h"
#include "platform/names/dos_name.h"
#include "platform/names/dos_wildcard.h"

namespace quillmar {
namespace {

// DOS's handle table: 0 to 4 are the standard devices.
constexpr Handle first_file_handle = 5;
// An exclusive bound: files get handles 5 to 19, fifteen at once.
constexpr Handle handle_table_size = 20;

// An entry with one of these bits is found only when the search asks for that bit. The read-only
// bit is not among them, so it never hides a file.
constexpr std::uint8_t search_skips = attribute::hidden | attribute::system | attribute::directory;

const char* access_code(Access access) {
  switch (access) {
    case Access::read_only:
      return "r";
    case Access::write_only:
      return "w";
    case Access::read_write:
      return "rw";
  }
  return "?";
}

std::string number(std::uint64_t n) { return std::to_string(n); }

bool is_read_only(const FakeFile& file) { return (file.attributes & attribute::read_only) != 0; }

// Without an extended error of its own, a failure reports the same code both ways.
InjectedFailure injected(DosError error, std::optional<DosError> extended) {
  return InjectedFailure{error, extended.value_or(error)};
}

}  // namespace

bool FakeDos::exists(std::string_view name) {
  const FakeLocation place = files_.locate(name);
  // A root has no entry of its own, so it needs its own test beside the entry.
  return place.error == DosError::none && (place.is_root() || place.entry != nullptr);
}

std::optional<Bytes> FakeDos::file_bytes(std::string_view name) {
  const FakeLocation place = files_.locate(name);
  // An entry whose file is null is a directory; the same test tells the two apart in open, create
  // and remove.
  if (place.entry == nullptr || !place.entry->file) return std::nullopt;
  return place.entry->file->bytes;
}

std::optional<std::uint8_t> FakeDos::attributes(std::string_view name) {
  const FakeLocation place = files_.locate(name);
  if (place.is_root()) return attribute::directory;
  if (place.entry == nullptr) return std::nullopt;
  return place.entry->attributes();
}

void FakeDos::fail(Call call, unsigned nth, DosError error, std::optional<DosError> extended) {
  const InjectedFailure failure = injected(error, extended);
  faults_.fail(call, nth, failure.error, failure.extended);
}

void FakeDos::fail_any(unsigned nth, DosError error, std::optional<DosError> extended) {
  const InjectedFailure failure = injected(error, extended);
  faults_.fail_any(nth, failure.error, failure.extended);
}

// Replaces whatever set_device_info gave these two handles. False stores a default DeviceInfo,
// which device_info also answers for a handle never set.
void FakeDos::set_console(bool input_is_console, bool output_is_console) {
  const DeviceInfo console{true, true, true};
  set_device_info(standard_input, input_is_console ? console : DeviceInfo{});
  set_device_info(standard_output, output_is_console ? console : DeviceInfo{});
}

DosResult<Handle> FakeDos::open(std::string_view name, Access access) {
  std::string line = "open " + Bytes(name) + " " + access_code(access);
  if (const auto failure = enter(Call::open)) return {note_error(std::move(line), *failure)};
  // The table is checked before the name, so with a full table even a missing file answers
  // too_many_open_files.
  if (!free_handle()) return {note_error(std::move(line), DosError::too_many_open_files)};
  const FakeLocation place = files_.locate(name);
  if (place.error != DosError::none) return {note_error(std::move(line), place.error)};
  if (place.is_root()) return {note_error(std::move(line), DosError::access_denied)};
  if (place.entry == nullptr) return {note_error(std::move(line), DosError::file_not_found)};
  if (!place.entry->file) return {note_error(std::move(line), DosError::access_denied)};
  // Both writing modes are refused here; a read-only file still opens for reading.
  if (access != Access::read_only && is_read_only(*place.entry->file)) {
    return {note_error(std::move(line), DosError::access_denied)};
  }
  log_.push_back(std::move(line));
  opened_.emplace_back(name);
  return {DosError::none, open_channel(place.entry->file, access, place, name)};
}

DosResult<Handle> FakeDos::create(std::string_view name) {
  std::string line = "create " + Bytes(name);
  if (const auto failure = enter(Call::create)) return {note_error(std::move(line), *failure)};
  if (!free_handle()) return {note_error(std::move(line), DosError::too_many_open_files)};
  const FakeLocation place = files_.locate(name);
  if (place.error != DosError::none) return {note_error(std::move(line), place.error)};
  if (place.is_root()) return {note_error(std::move(line), DosError::access_denied)};
  // The null test comes first because a directory's entry has no file to ask for its attributes.
  if (place.entry != nullptr && (!place.entry->file || is_read_only(*place.entry->file))) {
    return {note_error(std::move(line), DosError::access_denied)};
  }
  std::shared_ptr<FakeFile> file;
  if (place.entry != nullptr) {
    // Assigning through the shared pointer keeps the same FakeFile, so channels already open on it
    // see the cut. The attributes go back to their defaults as well, while the positions of those
    // channels stay where they were.
    file = place.entry->file;
    *file = FakeFile{};
  } else {
    file = std::make_shared<FakeFile>();
    // The entry and the new channel now both own the file, which is why it outlives the removal of
    // its name while a handle is open.
    place.directory->entries.push_back(FakeEntry{place.last_part, file, nullptr});
  }
  log_.push_back(std::move(line));
  created_.emplace_back(name);
  return {DosError::none, open_channel(std::move(file), Access::read_write, place, name)};
}

DosError FakeDos::close(Handle handle) {
  std::string line = "close " + number(handle);
  // Erasing comes before enter() so that an injected failure still frees the handle; `known`
  // remembers whether there was one to free.
  const bool known = channels_.erase(handle) != 0;
  if (const auto failure = enter(Call::close)) return note_error(std::move(line), *failure);
  if (!known) return note_error(std::move(line), DosError::invalid_handle);
  log_.push_back(std::move(line));
  // Only closes that succeed are counted here, so the number can lag behind call_count. The action
  // runs with the handle already gone and the close already logged.
  if (++closes_ == after_close_.first && after_close_.second) after_close_.second();
  return DosError::none;
}

DosResult<std::size_t> FakeDos::write(Handle handle, std::span<const char> bytes) {
  std::string line = "write " + number(handle) + " " + number(bytes.size());
  if (const auto failure = enter(Call::write)) return {note_error(std::move(line), *failure)};
  Channel* open = channel(handle);
  if (open == nullptr) return {note_error(std::move(line), DosError::invalid_handle)};
  // This comes before the empty write below, so a read-only handle cannot cut the file either.
  if (open->access == Access::read_only)
    return {note_error(std::move(line), DosError::access_denied)};
  Bytes& content = open->file->bytes;
  log_.push_back(std::move(line));
  if (bytes.empty()) {
    content.resize(open->position, '\0');
    return {DosError::none, 0};
  }
  // A planned short write can lower the count but not raise it: 512 bytes with a limit of 100
  // write 100, and 50 bytes still write 50.
  const std::size_t count =
      std::min(bytes.size(), faults_.short_write_count().value_or(bytes.size()));
  // A short write is no error and does not go through note_error, so the account is set here and
  // the extended error keeps its earlier value.
  if (count < bytes.size()) account_ = {log_.back(), "disk full"};
  // Grows the file only when the write ends past it. Three bytes at position 10 of a 4-byte file
  // make it 13 long, with zeros at 4 to 9.
  if (content.size() < open->position + count) content.resize(open->position + count, '\0');
  std::copy_n(bytes.begin(), count, content.begin() + static_cast<std::ptrdiff_t>(open->position));
  open->position += static_cast<std::uint32_t>(count);
  return {DosError::none, count};
}

DosResult<std::uint32_t> FakeDos::seek_to_end(Handle handle) {
  std::string line = "seek_to_end " + number(handle);
  if (const auto failure = enter(Call::seek_to_end)) {
    return {note_error(std::move(line), *failure)};
  }
  Channel* open = channel(handle);
  if (open == nullptr) return {note_error(std::move(line), DosError::invalid_handle)};
  open->position = static_cast<std::uint32_t>(open->file->bytes.size());
  log_.push_back(std::move(line));
  return {DosError::none, open->position};
}

// Made of two stages, seek and read, each entering the fault plan as a call of its own. The line
// stays unmoved because either stage may need it.
ReadResult FakeDos::read_at(Handle handle, std::uint32_t position, std::span<char> into) {
  const std::string line =
      "read_at " + number(handle) + " " + number(position) + " " + number(into.size());
  ReadResult result;
  if (const auto failure = enter(Call::read_at_seek)) {
    result.seek_error = note_error(line, *failure, "seek ");
    return result;
  }
  Channel* open = channel(handle);
  if (open == nullptr) {
    result.seek_error =
        note_error(line, {DosError::invalid_handle, DosError::invalid_handle}, "seek ");
    return result;
  }
  // The position moves before the read stage, so a read that fails leaves the handle at the new
  // place.
  open->position = position;
  if (const auto failure = enter(Call::read_at_read)) {
    result.read_error = note_error(line, *failure, "read ");
    return result;
  }
  if (open->access == Access::write_only) {
    result.read_error =
        note_error(line, {DosError::access_denied, DosError::access_denied}, "read ");
    return result;
  }
  const Bytes& bytes = open->file->bytes;
  // A start past the end is held to the end, which gives a count of 0 and no error: position 600
  // in a 512-byte file reads nothing, and the handle stays at 600.
  const std::size_t start = std::min<std::size_t>(position, bytes.size());
  result.count = std::min(into.size(), bytes.size() - start);
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), result.count, into.begin());
  open->position += static_cast<std::uint32_t>(result.count);
  log_.push_back(line);
  return result;
}

DosResult<std::uint32_t> FakeDos::file_length(Handle handle) {
  std::string line = "file_length " + number(handle);
  if (const auto failure = enter(Call::file_length)) {
    return {note_error(std::move(line), *failure)};
  }
  Channel* open = channel(handle);
  if (open == nullptr) return {note_error(std::move(line), DosError::invalid_handle)};
  log_.push_back(std::move(line));
  // Remembered for remove, under the directory and upper-cased name the handle was opened by. A
  // later measurement under the same name replaces this one.
  measures_[{open->directory, open->name}] = {open->file, open->file->bytes.size()};
  return {DosError::none, static_cast<std::uint32_t>(open->file->bytes.size())};
}

DosResult<FoundFile> FakeDos::find_first(std::string_view pattern, std::uint8_t attributes) {
  std::string line = "find_first " + Bytes(pattern) + " " + number(attributes);
  // Cleared before anything can fail, so that no match of an earlier search survives a failed
  // call.
  search_.clear();
  search_next_ = 0;
  if (const auto failure = enter(Call::find_first)) {
    return {note_error(std::move(line), *failure)};
  }
  const FakeLocation place = files_.locate(pattern);
  if (place.error != DosError::none) return {note_error(std::move(line), place.error)};
  for (const FakeEntry& entry : place.directory->entries) {
    const std::uint8_t found = entry.attributes();
    // Leaves the special bits the entry has and the caller did not ask for. A hidden directory is
    // skipped when only directories are asked for, since its hidden bit remains.
    if ((found & search_skips & ~attributes) != 0) continue;
    if (!matches_dos_wildcard(place.last_part, entry.name)) continue;
    const auto size = entry.file ? static_cast<std::uint32_t>(entry.file->bytes.size()) : 0;
    search_.push_back(FoundFile{upper_case(entry.name), found, size});
  }
  // Names that differ only in case are equal here and keep their order in the directory.
  std::ranges::stable_sort(search_, {}, &FoundFile::name);
  if (search_.empty()) return {note_error(std::move(line), DosError::file_not_found)};
  log_.push_back(std::move(line));
  return {DosError::none, search_[search_next_++]};
}

DosResult<FoundFile> FakeDos::find_next() {
  std::string line = "find_next";
  if (const auto failure = enter(Call::find_next)) return {note_error(std::move(line), *failure)};
  // The index does not move on this path, so further calls give the same answer.
  if (search_next_ >= search_.size()) return {note_error(std::move(line), DosError::no_more_files)};
  log_.push_back(std::move(line));
  return {DosError::none, search_[search_next_++]};
}

bool FakeDos::same_file(Handle a, Handle b) {
  const Channel* first = channel(a);
  const Channel* second = channel(b);
  // Compares the file objects, not the names, so two opens of one file match. An unknown handle on
  // either side gives false, even against itself.
  return first != nullptr && second != nullptr && first->file == second->file;
}

DosError FakeDos::remove(std::string_view name) {
  std::string line = "remove " + Bytes(name);
  if (const auto failure = enter(Call::remove)) return note_error(std::move(line), *failure);
  const FakeLocation place = files_.locate(name);
  if (place.error != DosError::none) return note_error(std::move(line), place.error);
  if (place.is_root()) return note_error(std::move(line), DosError::access_denied);
  if (place.entry == nullptr) return note_error(std::move(line), DosError::file_not_found);
  if (!place.entry->file || is_read_only(*place.entry->file)) {
    return note_error(std::move(line), DosError::access_denied);
  }
  const auto measured = measures_.find({place.directory, upper_case(place.last_part)});
  // A name whose length was measured is removed only if it still leads to that file at that
  // length: measured at 0 and since grown to 30 bytes, it is refused. A name never measured
  // passes. The measure outlives the removal, so a new file under the name must be measured before
  // it can be removed.
  if (measured != measures_.end() && (measured->second.file != place.entry->file ||
                                      measured->second.length != place.entry->file->bytes.size())) {
    return note_error(std::move(line), DosError::access_denied);
  }
  place.directory->erase(place.last_part);
  log_.push_back(std::move(line));
  removed_.emplace_back(name);
  return DosError::none;
}

DosError FakeDos::extended_error() {
  // Counted apart from the fault plan, so asking does not shift the numbering that fail_any and
  // at_call use.
  ++extended_error_calls_;
  return extended_error_;
}

DosResult<Bytes> FakeDos::current_directory(int drive) {
  std::string line = "current_directory " + std::to_string(drive);
  if (const auto failure = enter(Call::current_directory)) {
    return {note_error(std::move(line), *failure)};
  }
  // Drive 0 means the current one and the others count from 1: drive 3 gives index 2, which is
  // 'C'. An index outside 0 to 25 leaves the path empty and is answered like a missing drive.
  const int index = drive == 0 ? files_.current_drive() : drive - 1;
  std::optional<Bytes> path;
  if (index >= 0 && index < 26) path = files_.current_directory(static_cast<char>('A' + index));
  if (!path) return {note_error(std::move(line), DosError::invalid_drive)};
  log_.push_back(std::move(line));
  return {DosError::none, std::move(*path)};
}

DeviceInfo FakeDos::device_info(Handle handle) {
  const auto it = device_info_.find(handle);
  return it == device_info_.end() ? DeviceInfo{} : it->second;
}

void FakeDos::direct_console_output(char c) {
  console_.direct_output(c);
  if (device_info(standard_output).console_output) teletype(c);
}

void FakeDos::console_flush() {
  // Flushing first lets the event's stdout_size include the text just sent.
  console_.flush();
  note(Event::Kind::console_flush);
}

void FakeDos::pause() {
  console_.pause();
  note(Event::Kind::pause);
}

void FakeDos::flush_keyboard_and_read_key() {
  console_.flush_keyboard_and_read_key();
  note(Event::Kind::key_wait);
}

Bytes FakeDos::host_path(Handle handle) {
  const Channel* open = channel(handle);
  return open == nullptr ? Bytes{} : open->given_name;
}

void FakeDos::standard_error_line(std::string_view text) {
  standard_error_ += text;
  standard_error_ += '\n';
  note(Event::Kind::standard_error_line);
}

void FakeDos::take_over_state() {
  ++take_overs_;
  state_taken_ = true;
  note(Event::Kind::take_over_state);
}

void FakeDos::give_back_state() {
  ++give_backs_;
  // A flag, not a depth: one give-back clears it however many take-overs came before.
  state_taken_ = false;
  note(Event::Kind::give_back_state);
}

std::optional<Handle> FakeDos::free_handle() const {
  for (Handle handle = first_file_handle; handle < handle_table_size; ++handle) {
    if (!channels_.contains(handle)) return handle;
  }
  return std::nullopt;
}

FakeDos::Channel* FakeDos::channel(Handle handle) {
  const auto it = channels_.find(handle);
  // The pointer stays good while other handles open and close, since a std::map does not move its
  // elements, but not past the close of this handle.
  return it == channels_.end() ? nullptr : &it->second;
}

Handle FakeDos::open_channel(std::shared_ptr<FakeFile> file, Access access,
                             const FakeLocation& place, std::string_view given_name) {
  // Needs a free handle, which open and create make sure of before they call; an empty optional
  // must not be dereferenced.
  const Handle handle = *free_handle();
  channels_.emplace(handle, Channel{std::move(file), access, 0, place.directory,
                                    upper_case(place.last_part), Bytes(given_name)});
  return handle;
}

DosError FakeDos::note_error(std::string line, InjectedFailure failure, std::string_view stage) {
  // The account takes the bare line and the extended error, the log the returned error. For
  // access_denied with sharing_violation the log line ends in "-> access_denied" and the account's
  // reason is "sharing_violation". The line is copied here before the log takes it over.
  account_ = {line, dos_error_name(failure.extended)};
  log_.push_back(std::move(line) + " -> " + Bytes(stage) + dos_error_name(failure.error));
  extended_error_ = failure.extended;
  return failure.error;
}

void FakeDos::note(Event::Kind kind) {
  events_.push_back(Event{kind, console_.stdout_bytes().size(), log_.size()});
}

void FakeDos::teletype(char c) {
  // A working copy; the screen's cursor changes only in the last statement, so the bell's early
  // return leaves it alone.
  ScreenInfo at = screen_.info();
  const auto next_row = [&] {
    // On the last row the text moves up and the cursor's row stays; elsewhere the cursor goes down
    // one row.
    if (at.cursor_row >= at.rows) {
      screen_.scroll_up(1, at.rows);
    } else {
      ++at.cursor_row;
    }
  };
  switch (c) {
    case '\a':
      return;
    case '\r':
      at.cursor_column = 1;
      break;
    case '\n':
      next_row();
      break;
    default:
      screen_.put(at.cursor_row, at.cursor_column, c);
      // Wraps as soon as the last column is filled: after column 80 of 80 the cursor is at column
      // 1 of the next row, and a line feed that follows moves down once more.
      if (++at.cursor_column > at.columns) {
        at.cursor_column = 1;
        next_row();
      }
  }
  screen_.set_cursor(at.cursor_row, at.cursor_column);
}

}  // namespace quillmar
