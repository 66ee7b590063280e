#include "platform/posix/measured_files.h"

#include <algorithm>

namespace quillmar::posix {

void MeasuredFiles::note(OpenFile& file, std::uint32_t length) {
  if (file.entry.empty()) return;  // a standard handle: never deleted
  // The record loop measures its list in every turn: the measure is looked
  // up once per open file, whose name does not change while it is open.
  if (!file.measure) {
    const auto found = std::ranges::find_if(measures_, [&](const Measure& m) {
      return m.directory == file.directory && m.entry == file.entry;
    });
    file.measure = static_cast<std::size_t>(found - measures_.begin());
    if (found == measures_.end()) measures_.push_back({file.directory, file.entry, {}, 0});
  }
  Measure& measure = measures_[*file.measure];
  measure.file = file.identity;
  measure.length = length;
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
