#include "platform/names/name_match.h"

#include <algorithm>
#include <utility>

#include "platform/names/dos_form.h"
#include "platform/names/dos_name.h"

namespace quillmar {
Answer answer_of(std::string_view host_name, std::string_view part) {
  if (host_name == part) return Answer::exactly;
  if (host_name == lower_case(part)) return Answer::in_lower_case;
  if (same_name(host_name, part)) return Answer::ignoring_case;
  const std::string upper_part = upper_case(part);
  if (dos_form(host_name) == upper_part) return Answer::by_dos_form;
  if (fallback_form(host_name) == upper_part) return Answer::by_fallback_form;
  return Answer::not_at_all;
}

std::vector<std::string> answering(const std::vector<std::string>& names, std::string_view part) {
  std::vector<std::pair<Answer, const std::string*>> ranked;
  for (const std::string& name : names) {
    const Answer answer = answer_of(name, part);
    if (answer != Answer::not_at_all) ranked.emplace_back(answer, &name);
  }
  std::ranges::sort(ranked, [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : *a.second < *b.second;
  });
  std::vector<std::string> best_first;
  best_first.reserve(ranked.size());
  for (const auto& [answer, name] : ranked) best_first.push_back(*name);
  return best_first;
}

}  // namespace quillmar
