// Host names that share a fallback form: the directories a board keeps by
// date, `bbs.old.YYYY-MM-DD`, tried day by day until the pairs turn up.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/names/dos_form.h"

namespace quillmar::test {

// The first `count` pairs of dated names from 1900 on whose fallback forms
// are the same, each pair the smaller name first.
inline std::vector<std::pair<std::string, std::string>> dated_names_sharing_a_form(
    std::size_t count) {
  using namespace std::chrono;
  std::vector<std::pair<std::string, std::string>> pairs;
  std::map<std::string, std::string> first_of_form;
  for (sys_days day = year{1900} / January / 1; pairs.size() < count && day < year{2400} / 1 / 1;
       day += days{1}) {
    const year_month_day date{day};
    char name[32];
    std::snprintf(name, sizeof name, "bbs.old.%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    const auto [earlier, fresh] = first_of_form.try_emplace(fallback_form(name), name);
    if (!fresh) pairs.emplace_back(earlier->second, name);
  }
  return pairs;
}

}  // namespace quillmar::test
