// Comparing host names with the parts of DOS names, which know no case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmar {

// How a host entry answers to a part of a DOS name, from best to worst.
enum class Answer : std::uint8_t {
  exactly,           // spelled as the part
  in_lower_case,     // spelled as the part in lower case
  ignoring_case,     // spelled as the part but for case
  by_dos_form,       // its DOS form is the part
  by_fallback_form,  // its fallback form is the part
  not_at_all,
};

Answer answer_of(std::string_view host_name, std::string_view part);

// The names that answer to `part`, best answer first; among equal answers
// the byte-wise smaller host name comes first, so one part always picks the
// same entry.
std::vector<std::string> answering(const std::vector<std::string>& names, std::string_view part);

}  // namespace quillmar
