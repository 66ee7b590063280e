// The in-memory disk of FakeDos: drives, directories and files.
//
// Names are DOS names: a drive letter and colon, then parts separated by
// '\' or '/'. Parts compare without regard to the case of ASCII letters and
// keep the spelling they were made with. A name without a drive uses the
// current drive, and one without a leading separator starts in the current
// directory of its drive, as DOS itself takes such names; "." and ".." parts
// are followed. No other shaping is done: the program qualifies its names
// itself.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dos.h"

namespace quillmar {

// A file's content. Open handles share it with its directory entry, so a
// file removed while open keeps working through those handles.
struct FakeFile {
  Bytes bytes;
  std::uint8_t attributes = 0;
};

struct FakeDirectory;

// One entry of a directory: a file or a subdirectory.
struct FakeEntry {
  Bytes name;
  std::shared_ptr<FakeFile> file;            // set for a file
  std::unique_ptr<FakeDirectory> directory;  // set for a directory

  std::uint8_t attributes() const { return file ? file->attributes : attribute::directory; }
};

// Entries are kept in the order they were made.
struct FakeDirectory {
  std::vector<FakeEntry> entries;

  FakeEntry* find(std::string_view name);
  void erase(std::string_view name);
};

// Where a name leads.
struct FakeLocation {
  // path_not_found when the drive, or a directory on the way, is missing.
  DosError error = DosError::none;
  // The directory that holds, or would hold, the name's last part.
  FakeDirectory* directory = nullptr;
  // The last part; empty when the name is a drive's root.
  Bytes last_part;
  // The entry of that last part, when there is one.
  FakeEntry* entry = nullptr;

  bool is_root() const { return error == DosError::none && last_part.empty(); }
};

class FakeFileSystem {
 public:
  // Drive C: alone, current, at its root.
  FakeFileSystem();

  void add_drive(char letter);
  bool has_drive(char letter) const;
  void set_current_drive(char letter);
  // 0 for A:.
  int current_drive() const;
  // Makes the directory when it is missing. `path` is written from the
  // root without drive or leading separator ("" for the root); it is kept
  // upper-cased, as DOS gives it.
  void set_current_directory(char letter, std::string_view path);
  std::optional<Bytes> current_directory(char letter) const;

  // Setup: makes a directory and any missing one above it.
  void add_directory(std::string_view name);
  // Setup: makes or replaces a file; missing directories above it are made.
  void add_file(std::string_view name, Bytes bytes, std::uint8_t attributes);
  // Setup: a second name for an existing file, as a host's link gives one.
  void add_link(std::string_view name, std::string_view existing);

  FakeLocation locate(std::string_view name);

 private:
  struct Drive {
    FakeDirectory root;
    Bytes current_directory;
  };
  struct Path {
    char drive = 0;
    std::vector<Bytes> parts;
  };

  // The drive and parts of a name, relative names and dot parts resolved;
  // nothing when the drive is missing or the name breaks off.
  std::optional<Path> resolve(std::string_view name) const;
  // Setup: the directory of `parts`, made where missing.
  FakeDirectory& make_directories(char drive, const std::vector<Bytes>& parts);

  std::map<char, Drive> drives_;
  char current_drive_ = 'C';
};

}  // namespace quillmar
