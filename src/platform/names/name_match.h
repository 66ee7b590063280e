// Comparing host names with the parts of DOS names, which know no case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmar {

// How well a host entry matches a part of a DOS name, from best to worst.
enum class NameMatch : std::uint8_t {
  exactly,           // spelled as the part
  in_lower_case,     // spelled as the part in lower case
  ignoring_case,     // spelled as the part but for case
  by_dos_form,       // its DOS form is the part
  by_fallback_form,  // its fallback form is the part
  none,              // does not match
};

NameMatch match_of(std::string_view host_name, std::string_view part);

// The names that match `part`, best match first; among equal matches
// the byte-wise smaller host name comes first, so one part always picks the
// same entry.
std::vector<std::string> names_matching(const std::vector<std::string>& names,
                                        std::string_view part);

}  // namespace quillmar
