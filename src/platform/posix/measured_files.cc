/*
 * Keeps one measure for each combination of DOS name, directory and entry, and checks a deletion
 * against them. A measure concerns the deletion when either its name or its place agrees, and a
 * single concerned one that no longer fits refuses it.
 */
#include "platform/posix/measured_files.h"

#include <algorithm>

#include "platform/dos_name.h"

namespace quillmar::posix {

std::size_t MeasuredFiles::place_for(const OpenFile& file) {
  const auto found = std::ranges::find_if(measures_, [&](const Measure& m) {
    return m.dos_name == file.dos_name && m.directory == file.directory && m.entry == file.entry;
  });
  // Taken before push_back, which may invalidate `found`; for a new measure it is the old size,
  // where the element lands.
  const auto place = static_cast<std::size_t>(found - measures_.begin());
  if (found == measures_.end()) {
    measures_.push_back({file.dos_name, file.directory, file.entry, {}, 0});
  }
  return place;
}

bool MeasuredFiles::may_delete(std::string_view dos_name, const FileIdentity& directory,
                               const std::string& entry, const struct stat& now) const {
  return std::ranges::all_of(measures_, [&](const Measure& m) {
    const bool concerned =
        same_dos_name(m.dos_name, dos_name) || (m.directory == directory && m.entry == entry);
    return !concerned ||
           (m.file == identity_of(now) && static_cast<std::uint64_t>(now.st_size) == m.length);
  });
}

}  // namespace quillmar::posix
