#include "driver/qualify.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/names/dos_name.h"

namespace quillmar {
namespace {

constexpr std::size_t longest_qualified_name = 129;
constexpr std::array<std::string_view, 9> device_names = {
    "KYBD:", "SCRN:", "CONS:", "COM1:", "COM2:", "LPT1:", "LPT2:", "LPT3:", "PIPE:"};

bool names_device(std::string_view name) {
  if (name.size() < 5) return false;
  return std::ranges::find(device_names, upper_case(name.substr(0, 5))) != device_names.end();
}

// The qualified name as it grows. Every part is followed by the separator
// that ended it, so a ".." takes back the part before it together with that
// separator, and the root's separator is never taken back.
struct Path {
  Bytes text;
  std::vector<std::size_t> part_starts;
  bool wildcard = false;
  // The characters of the current directory, from `current_directory_start` up to
  // `current_directory_end`: what ".." parts leave of them.
  std::size_t current_directory_start = 0;
  std::size_t current_directory_end = 0;

  // The length the 129-character limit counts: the current directory is the
  // host's, of any depth, and every working directory must do.
  std::size_t typed_length() const {
    return text.size() - (current_directory_end - current_directory_start);
  }
};

void add_part(Path& path, std::string_view part, std::string_view separator) {
  path.part_starts.push_back(path.text.size());
  path.text += part;
  path.text += separator;
}

// One part of the given name, with the separator that ended it. An empty
// part, between two separators in a row, is dropped with the second of them:
// a doubled separator reads as one. A name that ends in a separator keeps it.
void take_part(Path& path, std::string_view part, std::string_view separator,
               const CallSite& site) {
  for (const char c : part) {
    if (is_refused_character(c)) raise_failure(ReportNumber::bad_file_name, site);
    if (c == '*' || c == '?') path.wildcard = true;
  }
  if (part.empty() || part == ".") return;
  if (part == "..") {
    if (path.part_starts.empty()) raise_failure(ReportNumber::bad_file_name, site);
    path.text.resize(path.part_starts.back());
    path.part_starts.pop_back();
    path.current_directory_end = std::min(path.current_directory_end, path.text.size());
    return;
  }
  if (part.front() == '.') raise_failure(ReportNumber::bad_file_name, site);
  std::optional<Bytes> form = short_form(part);
  if (!form) raise_failure(ReportNumber::bad_file_name, site);
  add_part(path, *form, separator);
}

}  // namespace

Bytes qualify(DosFiles& dos, std::string_view name, Purpose purpose, const CallSite& site) {
  // A device name names no file: refusing it here keeps the run from
  // opening, creating or deleting anything in its place.
  if (names_device(name)) raise_failure(ReportNumber::bad_file_name, site);

  const WrittenName written = take_apart(name);
  const char drive = written.drive.value_or(static_cast<char>('A' + dos.current_drive()));

  Path path;
  path.text = {drive, ':'};
  if (!written.root.empty()) {
    // The root keeps the separator as written ("C:/BBS/USER.LST"), as every
    // other part does. A drive that does not exist is for the open to find.
    path.text += written.root;
  } else {
    // Only a letter names a drive that could have a current directory.
    const bool letter = drive >= 'A' && drive <= 'Z';
    const DosResult<Bytes> directory =
        letter ? dos.current_directory(drive - 'A' + 1) : DosResult<Bytes>{DosError::invalid_drive};
    if (!directory.ok()) raise_failure(ReportNumber::device_unavailable, site);
    path.text += '\\';
    // The platform's current directory exists, so it is taken as given, not
    // shaped again; its separators are written as backslashes.
    path.current_directory_start = path.text.size();
    for_each_part(directory.value, [&](std::string_view part, std::string_view) {
      if (!part.empty()) add_part(path, part, "\\");
    });
    path.current_directory_end = path.text.size();
  }
  for_each_part(written.path, [&](std::string_view part, std::string_view separator) {
    take_part(path, part, separator, site);
  });

  if (path.typed_length() > longest_qualified_name)
    raise_failure(ReportNumber::bad_file_name, site);
  if (path.wildcard && purpose == Purpose::open) raise_failure(ReportNumber::bad_file_name, site);
  return std::move(path.text);
}

}  // namespace quillmar
