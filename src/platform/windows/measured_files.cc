/*
 * Keeps measures by path and DOS name together, but guards a deletion by either one, so a changed
 * name or a swapped file still meets its old measure.
 */
#include "platform/windows/measured_files.h"

#include <algorithm>

#include "platform/dos_name.h"

namespace quillmar::windows {

bool MeasuredFiles::concerns(const Measure& measure, std::string_view dos_name,
                             const std::wstring& path) {
  return same_dos_name(measure.dos_name, dos_name) || measure.path == path;
}

bool MeasuredFiles::concern(std::string_view dos_name, const std::wstring& path) const {
  return std::ranges::any_of(measures_,
                             [&](const Measure& m) { return concerns(m, dos_name, path); });
}

bool MeasuredFiles::may_delete(std::string_view dos_name, const std::wstring& path,
                               const FileIdentity& now, std::uint64_t length) const {
  return std::ranges::all_of(measures_, [&](const Measure& m) {
    // A file that no measure concerns passes; one measured at 0 bytes that now has 5 is refused.
    return !concerns(m, dos_name, path) || (m.file == now && m.length == length);
  });
}

std::size_t MeasuredFiles::place_for(const OpenFile& file) {
  const auto found = std::ranges::find_if(measures_, [&](const Measure& m) {
    return m.path == file.path && same_dos_name(m.dos_name, file.dos_name);
  });
  // Worked out before push_back, which may invalidate `found`; with two measures and no match it
  // is 2, the new one's index.
  const auto place = static_cast<std::size_t>(found - measures_.begin());
  if (found == measures_.end()) measures_.push_back({file.dos_name, file.path, {}, 0});
  return place;
}

}  // namespace quillmar::windows
