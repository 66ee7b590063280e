// The directory search of WindowsDos.
#include <windows.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/names/dos_wildcard.h"
#include "platform/windows/host_entry.h"
#include "platform/windows/windows_dos.h"

namespace quillmar::windows {
namespace {

constexpr std::uint8_t dos_attributes = attribute::read_only | attribute::hidden |
                                        attribute::system | attribute::directory |
                                        attribute::archive;
// Read-only and archive are left out, so entries with those bits are found whatever the caller
// asks for.
constexpr std::uint8_t found_only_when_asked =
    attribute::hidden | attribute::system | attribute::directory;

// Win32 keeps DOS's attribute bits.
std::uint8_t dos_attributes_of(unsigned long win32_attributes) {
  // The mask comes before the narrowing, so Win32 bits that DOS lacks never reach the caller.
  return static_cast<std::uint8_t>(win32_attributes & dos_attributes);
}

std::uint32_t dos_size(const windows::ListedEntry& entry) {
  if ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return 0;
  // Held at the largest 32-bit value instead of wrapping: a 5 GiB file shows 4294967295, not 1
  // GiB.
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(entry.size, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

// Each entry is found under its DOS name, at most once.
DosResult<FoundFile> WindowsDos::find_first(std::string_view pattern, std::uint8_t attributes) {
  calls_.concern().name(pattern);
  // Done ahead of every failure return, so find_next cannot go on with an earlier search after
  // this one fails.
  found_.forget();
  const auto host = windows::place_on_host(pattern, handed_out_);
  if (!host.ok()) return calls_.failed<FoundFile>(host.error);
  const auto entries = windows::list_directory(host.value.directory);
  if (!entries.ok()) return calls_.failed<FoundFile>(entries.error);
  std::vector<FoundFile> found;
  for (const windows::ListedEntry& entry : entries.value) {
    const std::uint8_t found_attributes = dos_attributes_of(entry.attributes);
    // Each such bit must be asked for: a hidden directory (0x12) searched with 0x10 leaves 0x02
    // and is skipped.
    if ((found_attributes & found_only_when_asked & ~attributes) != 0) continue;
    const std::string name = windows::known_name(entries.value, entry);
    if (name.empty() || windows::is_device_name(name) ||
        !matches_dos_wildcard(host.value.part, name)) {
      continue;
    }
    found.push_back({name, found_attributes, dos_size(entry)});
  }
  // Makes the order independent of how the host lists the directory.
  std::ranges::sort(found, {}, &FoundFile::name);
  // The matches move into found_, so find_next continues from this snapshot without listing the
  // directory again.
  return calls_.noted(found_.first(std::move(found)));
}

DosResult<FoundFile> WindowsDos::find_next() { return calls_.noted(found_.next()); }

}  // namespace quillmar::windows
