/*
 * Ranks host names by how closely they fit one part of a DOS name. match_of tries the tests from
 * strictest to loosest, so the first that holds gives the best rank. names_matching drops the
 * misses and sorts the rest by that rank.
 */
#include "platform/names/name_match.h"

#include <algorithm>
#include <utility>

#include "platform/names/dos_form.h"
#include "platform/names/dos_name.h"

namespace quillmar {
NameMatch match_of(std::string_view host_name, std::string_view part) {
  if (host_name == part) return NameMatch::exactly;
  // For the part "README", "readme" ranks here and "ReadMe" one step lower.
  if (host_name == lower_case(part)) return NameMatch::in_lower_case;
  if (same_name(host_name, part)) return NameMatch::ignoring_case;
  const std::string upper_part = upper_case(part);
  if (dos_form(host_name) == upper_part) return NameMatch::by_dos_form;
  if (fallback_form(host_name) == upper_part) return NameMatch::by_fallback_form;
  return NameMatch::none;
}

std::vector<std::string> names_matching(const std::vector<std::string>& names,
                                        std::string_view part) {
  // The pointers lead into `names`; strings are copied only once the order is settled.
  std::vector<std::pair<NameMatch, const std::string*>> ranked;
  for (const std::string& name : names) {
    const NameMatch match = match_of(name, part);
    if (match != NameMatch::none) ranked.emplace_back(match, &name);
  }
  std::ranges::sort(ranked, [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : *a.second < *b.second;
  });
  std::vector<std::string> best_first;
  best_first.reserve(ranked.size());
  for (const auto& [match, name] : ranked) best_first.push_back(*name);
  return best_first;
}

}  // namespace quillmar
