/*
 * Answers a DOS directory search from a host directory in two passes. The first matches the host
 * names against the pattern and keeps one for each upper-cased name. The second asks the host for
 * the status of those kept, filters them by type and attributes and builds the results, which come
 * out in byte order of their DOS names because the map is sorted.
 */
#include "platform/posix/directory_search.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <map>

#include "platform/posix/host_directory.h"
#include "platform/posix/host_path.h"
#include "platform/posix/interrupted.h"
#include "platform/posix/name_match.h"

namespace quillmar::posix {
namespace {

// Read-only is not among these bits, so a read-only file is found without being asked for.
constexpr std::uint8_t found_only_when_asked =
    attribute::hidden | attribute::system | attribute::directory;

// Of two host names for one DOS name, the one the name reaches: the one
// spelled as the DOS name, else the byte-wise smaller.
bool reached_before(const std::string& candidate, const std::string& held,
                    const std::string& dos_name) {
  // A held exact spelling is final. For FOO, "Foo" replaces "foo" as the smaller, and "FOO"
  // replaces either.
  if (held == dos_name) return false;
  return candidate == dos_name || candidate < held;
}

}  // namespace

DosResult<std::vector<FoundFile>> search_directory(const std::string& directory,
                                                   std::string_view pattern,
                                                   std::uint8_t attributes) {
  const auto names = list_directory(directory);
  if (!names.ok()) return {names.error, {}};
  std::map<std::string, std::string> reached;  // DOS name -> host name
  for (const std::string& name : names.value) {
    if (!matches_pattern(pattern, name)) continue;
    std::string dos_name = upper_case(name);
    const auto held = reached.find(dos_name);
    if (held == reached.end()) {
      reached.emplace(std::move(dos_name), name);
    } else if (reached_before(name, held->second, held->first)) {
      held->second = name;
    }
  }
  std::vector<FoundFile> found;
  for (const auto& [dos_name, host_name] : reached) {
    struct stat status {};
    // Joined as it stands, so `directory` must be empty or end in a slash.
    const std::string path = directory + host_name;
    // An entry that cannot be examined, such as a link to nothing, is left out without failing the
    // search.
    if (retry_on_interrupt([&] { return ::stat(path.c_str(), &status); }) != 0) continue;
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) continue;
    const std::uint8_t found_attributes = host_attributes(host_name, status);
    // Each of these bits the entry has must be asked for: a hidden directory is skipped when only
    // directories are.
    if ((found_attributes & found_only_when_asked & ~attributes) != 0) continue;
    // Sizes past 32 bits become 4294967295, so the cast below cannot wrap them to a small number.
    const auto size = S_ISDIR(status.st_mode)
                          ? 0
                          : std::min<std::uint64_t>(static_cast<std::uint64_t>(status.st_size),
                                                    std::numeric_limits<std::uint32_t>::max());
    found.push_back({dos_name, found_attributes, static_cast<std::uint32_t>(size)});
  }
  return {DosError::none, std::move(found)};
}

}  // namespace quillmar::posix
