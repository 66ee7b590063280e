/*
 * Lists the directory once and narrows that list in steps: a wildcard test on both DOS forms, then
 * known_name, which needs the whole list to settle which name reaches the entry, then the entry's
 * status. A failed listing or known_name ends the search without results, while a failed status
 * drops only its own entry.
 */
#include "platform/linux/host_search.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>

#include "platform/linux/host_directory.h"
#include "platform/linux/host_path.h"
#include "platform/linux/interrupted.h"
#include "platform/names/dos_form.h"
#include "platform/names/dos_wildcard.h"

namespace quillmar::linux_host {
namespace {

constexpr std::uint8_t found_only_when_asked =
    attribute::hidden | attribute::system | attribute::directory;

std::uint32_t dos_size(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return 0;
  // A file of 5 GiB is given as 4294967295 bytes; the cast alone would wrap it to 1 GiB.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(
      static_cast<std::uint64_t>(status.st_size), std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

DosResult<std::vector<FoundFile>> search_directory(int directory, std::string_view pattern,
                                                   std::uint8_t attributes) {
  const auto names = list_directory(directory);
  if (!names.ok()) return {names.error, {}};
  std::vector<FoundFile> found;
  for (const std::string& name : names.value) {
    // Only an entry that one of its forms lets match is worth asking which
    // DOS name reaches it.
    if (!matches_dos_wildcard(pattern, dos_form(name)) &&
        !matches_dos_wildcard(pattern, fallback_form(name))) {
      continue;
    }
    const auto known = known_name(directory, names.value, name);
    if (!known.ok()) return {known.error, {}};
    // Tested again, because the form that matched above may be the one another entry took.
    if (known.value.empty() || !matches_dos_wildcard(pattern, known.value)) continue;
    struct stat status {};
    // Flags of 0 follow a link, so it is found with its target's type and size.
    if (retry_on_interrupt([&] { return ::fstatat(directory, name.c_str(), &status, 0); }) != 0) {
      continue;
    }
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) continue;
    const std::uint8_t found_attributes = host_attributes(name, status);
    // A hidden directory needs both bits: asked for directories alone, hidden is left over and
    // skips it.
    if ((found_attributes & found_only_when_asked & ~attributes) != 0) continue;
    found.push_back({known.value, found_attributes, dos_size(status)});
  }
  std::ranges::sort(found, {}, &FoundFile::name);
  return {DosError::none, std::move(found)};
}

}  // namespace quillmar::linux_host
