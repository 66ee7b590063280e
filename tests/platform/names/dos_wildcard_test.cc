// The directory search's wildcard matching, shared by the host and the fake.
#include "platform/names/dos_wildcard.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quillmar {
namespace {

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
  // GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
  // struct would show as raw bytes.
  friend void PrintTo(const WildcardCase& c, std::ostream* out) {
    // Quoted, so that cases told apart by their spaces keep apart names.
    *out << '"' << c.pattern << "\" vs \"" << c.name << '"';
  }
};

class DosWildcardTest : public testing::TestWithParam<WildcardCase> {};

TEST_P(DosWildcardTest, MatchesAsTheDirectorySearchDoes) {
  const WildcardCase& c = GetParam();
  EXPECT_EQ(matches_dos_wildcard(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

// Name and extension are matched apart: "*" asks for an empty extension, so it takes README but
// not USER.LST. What follows a star in the name half is ignored, which lets "A*B.TXT" take
// AXYZ.TXT. A '?' may also stand for no character at the end of a half, so "USER?.LST" takes
// USER.LST, yet "US?.LST" fails because the R stays uncovered.
INSTANTIATE_TEST_SUITE_P(
    Cases, DosWildcardTest,
    testing::Values(
        WildcardCase{"USER.LST", "USER.LST", true}, WildcardCase{"user.lst", "USER.LST", true},
        WildcardCase{"USER.LST", "USER.LS", false}, WildcardCase{"USER.LST", "USERLIST.TXT", false},
        WildcardCase{"*.*", "USER.LST", true}, WildcardCase{"*.*", "README", true},
        WildcardCase{"*", "README", true}, WildcardCase{"*", "USER.LST", false},
        WildcardCase{"*.LST", "USER.LST", true}, WildcardCase{"*.LST", "USER.TXT", false},
        WildcardCase{"U*.L*", "USER.LST", true}, WildcardCase{"A*B.TXT", "AXYZ.TXT", true},
        WildcardCase{"USER?.LST", "USER.LST", true}, WildcardCase{"USE?.LST", "USER.LST", true},
        WildcardCase{"US?.LST", "USER.LST", false}, WildcardCase{"USER.L?", "USER.LST", false},
        WildcardCase{"USER.???", "USER", true}, WildcardCase{"????????.???", "USERLIST.TXT", true},
        WildcardCase{" USER.LST", " USER.LST", true}, WildcardCase{" USER.LST", "USER.LST", false},
        WildcardCase{"\xE1X", "\xE1x", true}, WildcardCase{"\xE1", "\xC1", false},
        WildcardCase{"", "USER.LST", false}));

}  // namespace
}  // namespace quillmar
