#include "platform/posix/measured_files.h"

#include <algorithm>

namespace quillmar::posix {

void MeasuredFiles::note(const OpenFile& file, std::uint32_t length) {
  if (file.entry.empty()) return;  // a standard handle: never deleted
  // The record loop measures its list in every turn: that costs a compare.
  for (Measure& m : measures_) {
    if (m.directory == file.directory && m.entry == file.entry) {
      m.file = file.identity;
      m.length = length;
      return;
    }
  }
  measures_.push_back({file.directory, file.entry, file.identity, length});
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
