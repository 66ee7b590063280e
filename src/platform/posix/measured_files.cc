#include "platform/posix/measured_files.h"

#include <algorithm>

namespace quillmar::posix {

std::size_t MeasuredFiles::place_for(const OpenFile& file) {
  const auto found = std::ranges::find_if(measures_, [&](const Measure& m) {
    return m.directory == file.directory && m.entry == file.entry;
  });
  const auto place = static_cast<std::size_t>(found - measures_.begin());
  if (found == measures_.end()) measures_.push_back({file.directory, file.entry, {}, 0});
  return place;
}

bool MeasuredFiles::may_delete(const FileIdentity& directory, const std::string& entry,
                               const struct stat& now) const {
  const auto measured = std::ranges::find_if(
      measures_, [&](const Measure& m) { return m.directory == directory && m.entry == entry; });
  if (measured == measures_.end()) return true;
  return measured->file == identity_of(now) &&
         static_cast<std::uint64_t>(now.st_size) == measured->length;
}

}  // namespace quillmar::posix
