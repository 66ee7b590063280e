/*
 * Keeps a tree of directories and files for each drive and turns DOS names into places in it. A
 * name first goes through resolve(), which checks the drive and settles the parts without looking
 * at the tree; locate() then walks the tree by those parts, and make_directories() walks it adding
 * what is missing. Setup methods that take a name throw std::invalid_argument when it is bad,
 * while locate() returns an error code. The pointers in a FakeLocation aim into the entry lists,
 * so they hold only until those lists change.
 */
#include "fake/fake_file_system.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/names/dos_name.h"

namespace quillmar {
namespace {

// Splits at separators; a leading separator gives no empty first part, but
// any other empty part (a doubled or trailing separator) is kept so that it
// can be refused.
std::vector<Bytes> split_parts(std::string_view path) {
  std::vector<Bytes> parts;
  if (path.empty()) return parts;
  // Only one leading separator is dropped: "\BBS" gives "BBS", a lone "\" gives no parts, and
  // "\\BBS" gives an empty part before "BBS".
  if (is_separator(path.front())) path.remove_prefix(1);
  if (path.empty()) return parts;
  Bytes part;
  for (const char c : path) {
    if (is_separator(c)) {
      parts.push_back(std::move(part));
      // A moved-from string has an unspecified value, so it is emptied before the next part is
      // gathered.
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(std::move(part));
  return parts;
}

std::invalid_argument setup_error(std::string_view what, std::string_view name) {
  return std::invalid_argument("FakeDos setup: " + std::string(what) + ": " + std::string(name));
}

}  // namespace

FakeEntry* FakeDirectory::find(std::string_view name) {
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const FakeEntry& entry) { return same_name(entry.name, name); });
  return it == entries.end() ? nullptr : &*it;
}

void FakeDirectory::erase(std::string_view name) {
  std::erase_if(entries, [&](const FakeEntry& entry) { return same_name(entry.name, name); });
}

FakeFileSystem::FakeFileSystem() { add_drive('C'); }

void FakeFileSystem::add_drive(char letter) { drives_.try_emplace(upper_case(letter)); }

bool FakeFileSystem::has_drive(char letter) const { return drives_.contains(upper_case(letter)); }

void FakeFileSystem::set_current_drive(char letter) {
  if (!has_drive(letter)) throw setup_error("no such drive", std::string(1, letter));
  current_drive_ = upper_case(letter);
}

int FakeFileSystem::current_drive() const { return current_drive_ - 'A'; }

void FakeFileSystem::set_current_directory(char letter, std::string_view path) {
  // The root separator keeps resolve() from putting the old current directory in front of the
  // path.
  const Bytes name = Bytes{upper_case(letter), ':', '\\'} + Bytes(path);
  const auto resolved = resolve(name);
  if (!resolved) throw setup_error("bad name or missing drive", name);
  make_directories(resolved->drive, resolved->parts);
  Bytes& current = drives_.at(resolved->drive).current_directory;
  current.clear();
  for (const Bytes& part : resolved->parts) {
    if (!current.empty()) current += '\\';
    for (const char c : part) current += upper_case(c);
  }
}

std::optional<Bytes> FakeFileSystem::current_directory(char letter) const {
  const auto drive = drives_.find(upper_case(letter));
  if (drive == drives_.end()) return std::nullopt;
  return drive->second.current_directory;
}

void FakeFileSystem::add_directory(std::string_view name) {
  const auto path = resolve(name);
  if (!path) throw setup_error("bad name or missing drive", name);
  make_directories(path->drive, path->parts);
}

void FakeFileSystem::add_file(std::string_view name, Bytes bytes, std::uint8_t attributes) {
  if ((attributes & attribute::directory) != 0)
    throw setup_error("a file cannot be a directory", name);
  auto path = resolve(name);
  if (!path || path->parts.empty()) throw setup_error("bad name or missing drive", name);
  const Bytes last = std::move(path->parts.back());
  path->parts.pop_back();
  FakeDirectory& directory = make_directories(path->drive, path->parts);
  FakeEntry* entry = directory.find(last);
  if (entry && entry->directory) throw setup_error("a directory of that name exists", name);
  // Replacing a file makes a new FakeFile, so open handles and links to the old one keep the old
  // content.
  auto file = std::make_shared<FakeFile>(FakeFile{std::move(bytes), attributes});
  if (entry) {
    entry->file = std::move(file);
  } else {
    directory.entries.push_back(FakeEntry{last, std::move(file), nullptr});
  }
}

void FakeFileSystem::add_link(std::string_view name, std::string_view existing) {
  const FakeLocation target = locate(existing);
  if (target.entry == nullptr || !target.entry->file) throw setup_error("no such file", existing);
  const FakeLocation place = locate(name);
  if (place.error != DosError::none || place.entry != nullptr || place.is_root()) {
    throw setup_error("not a free name in an existing directory", name);
  }
  // Both entries share one FakeFile, so a change to its bytes or attributes shows under either
  // name.
  place.directory->entries.push_back(FakeEntry{place.last_part, target.entry->file, nullptr});
}

FakeLocation FakeFileSystem::locate(std::string_view name) {
  FakeLocation location;
  auto path = resolve(name);
  if (!path) {
    location.error = DosError::path_not_found;
    return location;
  }
  FakeDirectory* directory = &drives_.at(path->drive).root;
  // The walk stops before the last part, whose absence is not an error here: it leaves entry null,
  // so callers can tell a free name from a broken path. Comparing i + 1 keeps a root name, which
  // has no parts, from wrapping the unsigned size below zero.
  for (std::size_t i = 0; i + 1 < path->parts.size(); ++i) {
    FakeEntry* entry = directory->find(path->parts[i]);
    if (!entry || !entry->directory) {
      location.error = DosError::path_not_found;
      return location;
    }
    directory = entry->directory.get();
  }
  location.directory = directory;
  if (!path->parts.empty()) {
    location.last_part = std::move(path->parts.back());
    location.entry = directory->find(location.last_part);
  }
  return location;
}

std::optional<FakeFileSystem::Path> FakeFileSystem::resolve(std::string_view name) const {
  Path path;
  path.drive = current_drive_;
  if (name.size() >= 2 && name[1] == ':') {
    path.drive = upper_case(name[0]);
    name.remove_prefix(2);
  }
  const auto drive = drives_.find(path.drive);
  if (drive == drives_.end()) return std::nullopt;
  std::vector<Bytes> given = split_parts(name);
  // A bare "D:" is empty by now and so means the current directory of D:. With WORK current,
  // "..\A.TXT" becomes WORK, .., A.TXT and ends as A.TXT in the root.
  if (name.empty() || !is_separator(name.front())) {
    std::vector<Bytes> from_current = split_parts(drive->second.current_directory);
    from_current.insert(from_current.end(), given.begin(), given.end());
    given = std::move(from_current);
  }
  for (Bytes& part : given) {
    if (part.empty()) return std::nullopt;
    if (part == ".") continue;
    if (part == "..") {
      // A step above the root breaks the name off, which locate() reports as path_not_found.
      if (path.parts.empty()) return std::nullopt;
      path.parts.pop_back();
      continue;
    }
    path.parts.push_back(std::move(part));
  }
  return path;
}

FakeDirectory& FakeFileSystem::make_directories(char drive, const std::vector<Bytes>& parts) {
  FakeDirectory* directory = &drives_.at(drive).root;
  for (const Bytes& part : parts) {
    FakeEntry* entry = directory->find(part);
    if (!entry) {
      directory->entries.push_back(FakeEntry{part, nullptr, std::make_unique<FakeDirectory>()});
      entry = &directory->entries.back();
    }
    if (!entry->directory) throw setup_error("a file stands in the path", part);
    // Each subdirectory sits behind its own unique_ptr, so this pointer stays good when its
    // parent's entry list grows; a FakeEntry pointer might not.
    directory = entry->directory.get();
  }
  return *directory;
}

}  // namespace quillmar
