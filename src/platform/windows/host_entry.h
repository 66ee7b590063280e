// Where a DOS name lies on the Windows host.
//
// Drives are the host's own drive letters, each with the current directory
// Windows keeps for it. A name is followed part by part. Windows finds an
// entry by its name in any case, and by its short name where the volume has
// them. A part it does not find takes the directory's entry that matches it
// best (name_match.h), so a volume without short names still reaches every
// entry under a DOS name.
//
// A device name (CON, NUL, AUX, ...) as a name's last part names nothing: it
// is never opened as a file. In the middle of a path it is a directory like
// any other, as on Windows. Every host call takes its path as it stands
// (`literal_path`).
//
// The current directory handed out for a drive leads back to the very host
// directories it was written from. A name rooted on that drive starts at
// them for the parts it shares with that directory and follows only the
// rest part by part. So the working directory's name reaches it, also where
// a neighbour matches its DOS name better.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"

namespace quillmar::windows {

struct HostEntry {
  std::wstring directory;        // the directory's host path, ending in a backslash
  std::string part;              // the name's last part as written
  std::wstring entry;            // the host entry the part names; empty when none
  unsigned long attributes = 0;  // the entry's Win32 attributes

  bool exists() const { return !entry.empty(); }
  bool is_directory() const;
  bool is_read_only() const;
  // The entry, or for a missing one the part as written: a new file gets the
  // name the program gave it.
  std::wstring path() const;
};

// A directory handed out: as DOS writes a current directory, and the host
// path ("X:\DIR\SUB") it was written from.
struct HandedOutDirectory {
  Bytes dos;
  std::wstring host;
};
// The directories handed out: the current directory last given for each
// drive letter, A: to Z:, and the typed directories (typed_directory_of).
struct HandedOutDirectories {
  std::array<std::optional<HandedOutDirectory>, 26> current;
  std::vector<HandedOutDirectory> typed;
};

// Follows the directories of `name`; the last part is not looked up. A
// rooted name starts at the directories that `handed_out` holds for its
// drive as far as it shares them (of several, the one it shares most
// with, the current directory first among equals), a relative one at the
// current directory Windows keeps. A missing directory, a drive that does
// not exist or a name with an empty part (a doubled or a trailing
// separator) is `path_not_found`.
DosResult<HostEntry> place_on_host(std::string_view name, const HandedOutDirectories& handed_out);

// The directory that `typed` names as Windows reads it (a path that ends in
// a separator, on a drive, absolute or relative, long names and short), as
// a qualified DOS directory ("C:\BBS\"), noted in `handed_out` so that names
// in it lead back to it; "" when `typed` names no directory, or has a part
// that names a device.
Bytes typed_directory_of(HandedOutDirectories& handed_out, std::string_view typed);

// Looks up the last part of a placed name, filling `entry` and `attributes`;
// a device name finds nothing.
DosError look_up(HostEntry& name);

// A host path ("X:\DIR\NAME") in the form Windows takes part by part as it
// stands: no part is a device, and no trailing dot or space is dropped. So a
// name reaches the very entry it made, and a directory named like a device
// is reached in the middle of a path.
std::wstring literal_path(const std::wstring& path);

// True for a part that names a device rather than a file, whatever its
// extension.
bool is_device_name(std::string_view part);

struct ListedEntry {
  std::wstring name;
  std::wstring short_name;  // the file system's, empty when it has none
  unsigned long attributes = 0;
  std::uint64_t size = 0;
};

// The entries of a directory, without "." and "..".
DosResult<std::vector<ListedEntry>> list_directory(const std::wstring& directory);

// The DOS name of `entry` among `entries`: its name when that is a short
// name already (" USER.LST" too, which the file system gives a short name of
// its own), else its file-system short name, else the shared DOS form or
// fallback form that reaches it; "" when none does.
std::string known_name(const std::vector<ListedEntry>& entries, const ListedEntry& entry);

// A host path ("X:\DIR\SUB") as DOS writes a current directory: from the
// root, without drive or leading separator, each part its DOS name.
Bytes dos_directory_of(std::wstring_view path);

}  // namespace quillmar::windows
