// Comparing host names with DOS names, which know no case.
#pragma once

#include <string>
#include <string_view>

namespace quillmar::posix {

// The name with its letters a to z upper-cased; other bytes stay.
std::string upper_case(std::string_view name);
// True when the two names differ at most in the case of letters a to z.
bool same_name(std::string_view a, std::string_view b);
// True when `name` matches `pattern` regardless of case: `?` stands for one
// character, `*` for any run of characters.
bool matches_pattern(std::string_view pattern, std::string_view name);

}  // namespace quillmar::posix
