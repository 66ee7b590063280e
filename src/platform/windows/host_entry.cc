/*
 * Leads DOS names to host files and host paths back to DOS names. `place_on_host` follows the
 * directories of a name and leaves its last part open; `look_up` then searches for that part, so
 * it needs a placed entry. Both match a part by asking the host for it directly, then by comparing
 * it with the directory's listing. In the other direction, `typed_directory_of` records pairs of
 * DOS and host directories, which `place_on_host` consults before it searches the host. Directory
 * paths passed between these functions end in a backslash, since names are appended directly.
 */
#include "platform/windows/host_entry.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "platform/names/dos_form.h"
#include "platform/names/dos_name.h"
#include "platform/names/name_match.h"
#include "platform/windows/native_handle.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_error_to_dos.h"

namespace quillmar::windows {
namespace {

constexpr std::array<std::string_view, 25> device_names{
    "CON",  "PRN",  "AUX",  "NUL",  "COM1",   "COM2",   "COM3",   "COM4", "COM5",
    "COM6", "COM7", "COM8", "COM9", "LPT1",   "LPT2",   "LPT3",   "LPT4", "LPT5",
    "LPT6", "LPT7", "LPT8", "LPT9", "CLOCK$", "CONIN$", "CONOUT$"};

// A name the host finds malformed counts as absent too, so `match_entry` goes on to the listing
// instead of failing.
bool is_absent(DWORD win32_error) {
  return win32_error == ERROR_FILE_NOT_FOUND || win32_error == ERROR_PATH_NOT_FOUND ||
         win32_error == ERROR_INVALID_NAME;
}

// Closes a directory search when it goes.
class SearchHandle {
 public:
  explicit SearchHandle(HANDLE handle) : handle_(handle) {}
  SearchHandle(const SearchHandle&) = delete;
  SearchHandle& operator=(const SearchHandle&) = delete;
  ~SearchHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::FindClose(handle_);
  }

 private:
  HANDLE handle_;
};

struct Match {
  std::wstring entry;  // empty when nothing matches
  DWORD attributes = 0;
};

// The entry that matches `part` best among the listed ones.
Match best_among(const std::vector<ListedEntry>& entries, std::string_view part) {
  // `names` and `listed` grow together, so an index into one serves the other; a skipped entry
  // must stay out of both.
  std::vector<std::string> names;
  std::vector<const ListedEntry*> listed;
  for (const ListedEntry& entry : entries) {
    // A name that code page 437 cannot spell would lead elsewhere.
    if (!fits_cp437(entry.name)) continue;
    names.push_back(cp437_from_wide(entry.name));
    listed.push_back(&entry);
  }
  const std::vector<std::string> best = names_matching(names, part);
  if (best.empty()) return {};
  // This relies on `names_matching` returning strings unchanged from `names`; any other string
  // would give an index past the end of `listed`.
  const auto at = std::ranges::find(names, best.front()) - names.begin();
  return {listed[static_cast<std::size_t>(at)]->name,
          listed[static_cast<std::size_t>(at)]->attributes};
}

// Asks for the part as spelled first, which saves listing the directory when it exists; the entry
// is then the caller's spelling, not the host's. No match at all is a success with an empty entry,
// so callers must test for that.
DosResult<Match> match_entry(const std::wstring& directory, std::string_view part) {
  const std::wstring wide_part = wide_from_cp437(part);
  const DWORD attributes = ::GetFileAttributesW(literal_path(directory + wide_part).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return {DosError::none, {wide_part, attributes}};
  if (const DWORD error = ::GetLastError(); !is_absent(error)) {
    return {win32_error_to_dos(error, HostCall::look_up), {}};
  }
  const auto entries = list_directory(directory);
  if (!entries.ok()) return {entries.error, {}};
  return {DosError::none, best_among(entries.value, part)};
}

// The host path of the drive's root or of its current directory, ending in
// a backslash; a drive that does not exist is `path_not_found`.
DosResult<std::wstring> starting_directory(char drive, bool from_root) {
  std::wstring start;
  if (drive == 0) {
    // The first call returns the size with the terminating null, the second the length without it,
    // so the resize drops the null.
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring current(size, L'\0');
    current.resize(::GetCurrentDirectoryW(size, current.data()));
    // A current directory on a network share has no drive letter, so no DOS drive can stand for
    // it.
    if (current.size() < 2 || current[1] != L':') return {DosError::path_not_found, {}};
    drive = static_cast<char>(current[0]);
    if (!from_root) start = current;
  } else {
    drive = upper_case(drive);
    // Bit 0 of the mask is drive A: for D the shift is 3 and the bit tested is 8.
    if (drive < 'A' || drive > 'Z' || (::GetLogicalDrives() & (1u << (drive - 'A'))) == 0) {
      return {DosError::path_not_found, {}};
    }
    if (!from_root) {
      // Windows expands a bare `D:` to the current directory of that drive, not to its root.
      const std::wstring relative{static_cast<wchar_t>(drive), L':'};
      const DWORD size = ::GetFullPathNameW(relative.c_str(), 0, nullptr, nullptr);
      start.assign(size, L'\0');
      start.resize(::GetFullPathNameW(relative.c_str(), size, start.data(), nullptr));
    }
  }
  // `start` is still empty when the root was asked for, or when Windows could not expand the
  // drive.
  if (start.empty()) start = std::wstring{static_cast<wchar_t>(upper_case(drive)), L':', L'\\'};
  if (start.back() != L'\\') start += L'\\';
  return {DosError::none, std::move(start)};
}

// The parts of a host path ("X:\DIR\SUB") after its drive's root, without
// empty ones.
std::vector<std::wstring_view> parts_of(std::wstring_view path) {
  std::vector<std::wstring_view> parts;
  if (path.size() < 2 || path[1] != L':') return parts;
  // Drops `X:\`; the minimum covers a bare `X:`, which has only two characters to drop.
  path.remove_prefix(std::min<std::size_t>(path.size(), 3));
  while (!path.empty()) {
    const std::size_t end = path.find(L'\\');
    // An `end` of 0 comes from a doubled backslash. The views point into the caller's text, which
    // must outlive them.
    if (end != 0) parts.push_back(path.substr(0, end));
    path.remove_prefix(end == std::wstring_view::npos ? path.size() : end + 1);
  }
  return parts;
}

wchar_t upper_case_letter(wchar_t c) { return c >= L'a' && c <= L'z' ? c - (L'a' - L'A') : c; }

// The full host path Windows makes of `path`, as it reads a typed one.
std::wstring full_path(const std::wstring& path) {
  // The path goes in without the literal prefix, so Windows resolves relative parts and applies
  // its usual rewriting.
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  full.resize(::GetFullPathNameW(path.c_str(), size, full.data(), nullptr));
  return full;
}

}  // namespace

bool HostEntry::is_directory() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

bool HostEntry::is_read_only() const { return (attributes & FILE_ATTRIBUTE_READONLY) != 0; }

std::wstring HostEntry::path() const {
  return directory + (exists() ? entry : wide_from_cp437(part));
}

bool is_device_name(std::string_view part) {
  // The extension and the spaces before it do not count: `nul.txt` and `CON .X` are both devices.
  std::string base = upper_case(part.substr(0, part.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  return std::ranges::find(device_names, base) != device_names.end();
}

DosResult<HostEntry> place_on_host(std::string_view name, const HandedOutDirectories& handed_out) {
  DosName dos = split_dos_name(name);
  for (const std::string& part : dos.parts) {
    if (part.empty()) return {DosError::path_not_found, {}};
  }
  auto start = starting_directory(dos.drive, dos.from_root);
  if (!start.ok()) return {start.error, {}};
  HostEntry host;
  host.directory = std::move(start.value);
  // The number of leading parts taken from a handed-out directory; the search below starts after
  // them.
  std::size_t followed = 0;
  if (dos.from_root) {
    // The root's drive letter, upper case.
    const wchar_t drive = host.directory[0];
    const HandedOutDirectory* along = nullptr;
    const auto consider = [&](const HandedOutDirectory& given) {
      if (upper_case_letter(given.host[0]) != drive) return;
      // Capped by the host path's own depth, so the copy loop below stays within `parts`.
      const std::size_t shared =
          std::min(directories_in_current(dos, given.dos), parts_of(given.host).size());
      // Only a longer match replaces an earlier one, so on a tie the drive's current directory,
      // considered first, wins over the typed ones.
      if (shared <= followed) return;
      followed = shared;
      along = &given;
    };
    const auto index = static_cast<std::size_t>(drive - L'A');
    if (index < handed_out.current.size() && handed_out.current[index]) {
      consider(*handed_out.current[index]);
    }
    for (const HandedOutDirectory& typed : handed_out.typed) consider(typed);
    if (along != nullptr) {
      const std::vector<std::wstring_view> parts = parts_of(along->host);
      // With `followed` at 1 and a host path of `C:\Work files`, the directory becomes `C:\Work
      // files\` and the search goes on from part 1.
      for (std::size_t i = 0; i < followed; ++i) {
        host.directory += parts[i];
        host.directory += L'\\';
      }
    }
  }
  // Stops before the last part, which may not exist yet, as when a file is to be created.
  for (std::size_t i = followed; i + 1 < dos.parts.size(); ++i) {
    const auto found = match_entry(host.directory, dos.parts[i]);
    if (!found.ok()) return {found.error, {}};
    // A file in the middle of a path is refused like a missing directory.
    if (found.value.entry.empty() || (found.value.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return {DosError::path_not_found, {}};
    }
    host.directory += found.value.entry + L'\\';
  }
  host.part = std::move(dos.parts.back());
  return {DosError::none, std::move(host)};
}

// Returns the directory's full DOS path with a closing backslash, and remembers which host
// directory it stands for. An empty result means that the text names no directory on a drive, and
// nothing is recorded then.
Bytes typed_directory_of(HandedOutDirectories& handed_out, std::string_view typed) {
  if (typed.empty() || !is_separator(typed.back())) return {};
  if (typed.find('\0') != std::string_view::npos) return {};
  // Device names are turned away before the host is asked about the path.
  for (const std::string& part : split_dos_name(typed).parts) {
    if (!part.empty() && is_device_name(part)) return {};
  }
  const std::wstring wide = wide_from_cp437(typed);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return {};
  }
  std::wstring host = full_path(wide);
  // On a drive: a share's path has no DOS name.
  if (host.size() < 3 || host[1] != L':' || host[2] != L'\\') return {};
  while (host.size() > 3 && host.back() == L'\\') host.pop_back();
  Bytes dos = dos_directory_of(host);
  // The root has an empty `dos` and gives just `C:\`; a `dos` of `WORK` gives `C:\WORK\`. This
  // must be built before `dos` is moved into the record.
  Bytes qualified{static_cast<char>(upper_case_letter(host[0])), ':', '\\'};
  if (!dos.empty()) qualified += dos + '\\';
  handed_out.typed.push_back({std::move(dos), std::move(host)});
  return qualified;
}

// A name that is not there is no error: the result is `none` and `entry` stays empty. A device
// name is also `none`, without a search.
DosError look_up(HostEntry& name) {
  if (is_device_name(name.part)) return DosError::none;
  const auto found = match_entry(name.directory, name.part);
  if (!found.ok()) return found.error;
  name.entry = found.value.entry;
  name.attributes = found.value.attributes;
  return DosError::none;
}

// The prefix stops Windows from rewriting the path, such as dropping a trailing dot or taking a
// part for a device. It works only on full paths with backslashes, so other forms pass unchanged.
std::wstring literal_path(const std::wstring& path) {
  if (path.size() < 3 || path[1] != L':' || path[2] != L'\\') return path;
  return L"\\\\?\\" + path;
}

DosResult<std::vector<ListedEntry>> list_directory(const std::wstring& directory) {
  WIN32_FIND_DATAW data{};
  const HANDLE handle =
      ::FindFirstFileExW(literal_path(directory + L'*').c_str(), FindExInfoStandard, &data,
                         FindExSearchNameMatch, nullptr, 0);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // The root of an empty drive has not even the dot entries, so finding nothing there is an
    // empty listing, not a failure.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) return {};
    return {win32_error_to_dos(error, HostCall::list), {}};
  }
  const SearchHandle search(handle);
  std::vector<ListedEntry> entries;
  do {
    const std::wstring_view name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    // The high half is widened before the shift; in 32 bits it would be lost.
    entries.push_back({std::wstring(name), std::wstring(data.cAlternateFileName),
                       data.dwFileAttributes,
                       (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow});
  } while (::FindNextFileW(handle, &data));
  return {DosError::none, std::move(entries)};
}

// Tries the entry's own name, then the file system's short name, then forms made from the long
// name. Empty when none of them will do.
std::string known_name(const std::vector<ListedEntry>& entries, const ListedEntry& entry) {
  const bool spelled = fits_cp437(entry.name);
  const std::string name = spelled ? cp437_from_wide(entry.name) : std::string();
  // A name that is a DOS name already is the one the program gave it, when
  // it made the entry: the file system's short name may be another.
  if (spelled) {
    // Equal but for case means that the DOS form changed nothing in the name.
    if (const std::string form = dos_form(name); form == upper_case(name)) return form;
  }
  if (!entry.short_name.empty() && fits_cp437(entry.short_name)) {
    return upper_case(cp437_from_wide(entry.short_name));
  }
  if (!spelled) return {};
  for (const std::string& form : {dos_form(name), fallback_form(name)}) {
    // A made form counts only if matching it leads back to this same entry; otherwise the program
    // would open another file by it.
    const Match reached = best_among(entries, form);
    if (reached.entry == entry.name) return form;
  }
  return {};
}

// Walks down from the root and lists each parent to find the DOS name of the next part. The root
// and a path without a drive both give an empty result, so a caller that must tell them apart
// checks the drive first.
Bytes dos_directory_of(std::wstring_view path) {
  if (path.size() < 2 || path[1] != L':') return {};
  std::wstring parent(path.substr(0, 2));
  parent += L'\\';
  Bytes dos;
  for (const std::wstring_view spelled : parts_of(path)) {
    const std::wstring part(spelled);
    std::string known;
    if (const auto entries = list_directory(parent); entries.ok()) {
      const auto entry = std::ranges::find_if(entries.value, [&](const ListedEntry& listed) {
        // Compared without regard to case, since the path may not have the case of the listing.
        return ::CompareStringOrdinal(listed.name.c_str(), -1, part.c_str(), -1, TRUE) ==
               CSTR_EQUAL;
      });
      if (entry != entries.value.end()) known = known_name(entries.value, *entry);
    }
    if (!dos.empty()) dos += '\\';
    // When the parent cannot be listed or the entry has no known name, the plain DOS form of the
    // part stands in.
    dos += known.empty() ? dos_form(cp437_from_wide(part)) : known;
    // The parent grows by the host's spelling, not the DOS name, because the next listing is read
    // from the host.
    parent += part + L'\\';
  }
  return dos;
}

}  // namespace quillmar::windows
