// The directory search of WindowsDos.
#include <windows.h>

#include <algorithm>
#include <limits>

#include "platform/names/dos_wildcard.h"
#include "platform/windows/host_entry.h"
#include "platform/windows/windows_dos.h"

namespace quillmar::windows {
namespace {

constexpr std::uint8_t dos_attributes = attribute::read_only | attribute::hidden |
                                        attribute::system | attribute::directory |
                                        attribute::archive;
constexpr std::uint8_t found_only_when_asked =
    attribute::hidden | attribute::system | attribute::directory;

// Win32 keeps DOS's attribute bits.
std::uint8_t dos_attributes_of(unsigned long win32_attributes) {
  return static_cast<std::uint8_t>(win32_attributes & dos_attributes);
}

std::uint32_t dos_size(const windows::ListedEntry& entry) {
  if ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return 0;
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(entry.size, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

// A search that finds nothing is `file_not_found`, as for the other
// platforms; each entry is found under its DOS name, at most once.
DosResult<FoundFile> WindowsDos::find_first(std::string_view pattern, std::uint8_t attributes) {
  concern_.name(pattern);
  found_.clear();
  next_found_ = 0;
  const auto host = windows::place_on_host(pattern, handed_out_);
  if (!host.ok()) return fail<FoundFile>(host.error);
  const auto entries = windows::list_directory(host.value.directory);
  if (!entries.ok()) return fail<FoundFile>(entries.error);
  for (const windows::ListedEntry& entry : entries.value) {
    const std::uint8_t found_attributes = dos_attributes_of(entry.attributes);
    if ((found_attributes & found_only_when_asked & ~attributes) != 0) continue;
    const std::string name = windows::known_name(entries.value, entry);
    if (name.empty() || windows::is_device_name(name) ||
        !matches_dos_wildcard(host.value.part, name)) {
      continue;
    }
    found_.push_back({name, found_attributes, dos_size(entry)});
  }
  std::ranges::sort(found_, {}, &FoundFile::name);
  if (found_.empty()) return fail<FoundFile>(DosError::file_not_found);
  return find_next();
}

DosResult<FoundFile> WindowsDos::find_next() {
  if (next_found_ >= found_.size()) return fail<FoundFile>(DosError::no_more_files);
  return {DosError::none, found_[next_found_++]};
}

}  // namespace quillmar::windows
