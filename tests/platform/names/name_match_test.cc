/*
 * Pins down how one part of a DOS name is matched with host names, and how a whole name is taken
 * apart. The first tests fold case and rank host names by their kind of match. The later ones
 * split names into drive, root and parts, compare two names, and count the directories a name
 * shares with the current one. The tests share no state, so their order does not matter.
 */
#include "platform/names/name_match.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/names/dos_name.h"

namespace quillmar {
namespace {

TEST(NameMatch, OnlyAsciiLettersChangeCase) {
  // '{' and '`' lie just outside a to z, and '@' just before A, so a range that is off by one
  // would change them.
  EXPECT_EQ(upper_case("abz{`@\xE1"), "ABZ{`@\xE1");
  EXPECT_EQ(lower_case("ABZ[`@\xC1"), "abz[`@\xC1");
  EXPECT_TRUE(same_name("Quill.Mar", "QUILL.MAR"));
  EXPECT_FALSE(same_name("QUILL", "QUILLS"));
}

TEST(NameMatch, PartPicksTheBestMatchThenTheSmallestHostName) {
  const std::vector<std::string> names = {"user.lst",       "User.Lst",      "longdirectoryB",
                                          "longdirectoryA", "LONGDIRE.CTO2", "a.b.c",
                                          "AB~NSL0N.C"};
  struct Case {
    const char* part;
    std::vector<std::string> best_first;
  };
  // The kind of match outranks the order of host names: "USER.LST" yields user.lst before User.Lst
  // although 'U' sorts before 'u'. Within one kind the smaller name wins, so longdirectoryA comes
  // before longdirectoryB whatever their order in the list.
  const Case cases[] = {
      {"user.lst", {"user.lst", "User.Lst"}},
      {"USER.LST", {"user.lst", "User.Lst"}},
      {"longdire.cto", {"LONGDIRE.CTO2", "longdirectoryA", "longdirectoryB"}},
      {"LO~VQ9FU", {"longdirectoryB"}},
      {"AB~NSL0N.C", {"AB~NSL0N.C", "a.b.c"}},
      {"NONE", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names_matching(names, c.part), c.best_first) << c.part;
  }
  EXPECT_EQ(match_of("user.lst", "USER.LST"), NameMatch::in_lower_case);
  EXPECT_EQ(match_of("User.lst", "USER.LST"), NameMatch::ignoring_case);
  EXPECT_EQ(match_of("a.b.c", "ab~nsl0n.c"), NameMatch::by_dos_form);
  EXPECT_EQ(match_of("longdirectoryB", "LO~VQ9FU"), NameMatch::by_fallback_form);
}

TEST(DosNameSplit, DriveRootAndParts) {
  struct Case {
    const char* name;
    char drive;
    bool from_root;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"C:\\BBS\\USER.LST", 'C', true, {"BBS", "USER.LST"}},
      {"c:/bbs/user.lst", 'C', true, {"bbs", "user.lst"}},
      {"C:BBS\\X", 'C', false, {"BBS", "X"}},
      {"USER.LST", 0, false, {"USER.LST"}},
      {"\\A\\\\B\\", 0, true, {"A", "", "B", ""}},
      {"C:\\", 'C', true, {""}},
  };
  for (const Case& c : cases) {
    const DosName dos = split_dos_name(c.name);
    EXPECT_EQ(dos.drive, c.drive) << c.name;
    EXPECT_EQ(dos.from_root, c.from_root) << c.name;
    EXPECT_EQ(dos.parts, c.parts) << c.name;
  }
}

// What the qualified names are built from: the drive, the root and each
// part's separator as written, nothing cut at a NUL.
TEST(DosNameSplit, WrittenNameKeepsItsSeparators) {
  struct Case {
    std::string name;
    std::optional<char> drive;
    std::string root;
    std::vector<std::string> parts_and_separators;
  };
  // A trailing separator yields one more, empty part: "C:BBS/" gives BBS with "/", then an empty
  // part with an empty separator. The explicit length 3 is needed because a string built from the
  // bare literal would stop at the NUL.
  const Case cases[] = {
      {"c:/bbs\\user.lst", 'C', "/", {"bbs", "\\", "user.lst", ""}},
      {"C:BBS/", 'C', "", {"BBS", "/", "", ""}},
      {"\\A", std::nullopt, "\\", {"A", ""}},
      {std::string("A\0B", 3), std::nullopt, "", {std::string("A\0B", 3), ""}},
  };
  for (const Case& c : cases) {
    const WrittenName written = take_apart(c.name);
    EXPECT_EQ(written.drive, c.drive) << c.name;
    EXPECT_EQ(written.root, c.root) << c.name;
    std::vector<std::string> parts_and_separators;
    for_each_part(written.path, [&](std::string_view part, std::string_view separator) {
      parts_and_separators.emplace_back(part);
      parts_and_separators.emplace_back(separator);
    });
    EXPECT_EQ(parts_and_separators, c.parts_and_separators) << c.name;
  }
}

TEST(DosNameSplit, SameDosNameWhateverTheCaseAndSeparators) {
  EXPECT_TRUE(same_dos_name("C:\\BBS\\USER.LST", "c:/bbs/User.Lst"));
  // The 17 bytes are the 15 of the name, a NUL and an X. The two still count as the same, so this
  // comparison ends at the NUL, unlike take_apart, which keeps it.
  EXPECT_TRUE(same_dos_name("C:\\BBS\\USER.LST", std::string("C:\\BBS\\USER.LST\0X", 17)));
  for (const char* other : {"D:\\BBS\\USER.LST", "C:BBS\\USER.LST", "C:\\BBS\\USER.LS",
                            "C:\\BBS\\\\USER.LST", "C:\\USER.LST"}) {
    EXPECT_FALSE(same_dos_name("C:\\BBS\\USER.LST", other)) << other;
  }
}

TEST(DosNameSplit, DirectoriesInTheCurrentDirectoryCountFromTheFirst) {
  struct Case {
    const char* name;
    const char* current;
    std::size_t shared;
  };
  // Counting stops at the first directory that differs: with X in place of W the result is 0,
  // though BBS~1 would agree. The current directory is given without drive or leading separator.
  const Case cases[] = {
      {"C:\\W\\BBS~1\\USERLIST.TXT", "W\\BBS~1", 2},
      {"C:\\w\\bbs~1\\SUB\\USER.LST", "W\\BBS~1", 2},
      {"C:\\W\\USER.LST", "W\\BBS~1\\SUB", 1},
      // The last part is the entry, never a directory followed.
      {"C:\\W\\BBS~1", "W\\BBS~1", 1},
      {"C:\\X\\BBS~1\\USER.LST", "W\\BBS~1", 0},
      {"C:\\W\\BBS~2\\USER.LST", "W\\BBS~1", 1},
      {"C:\\USER.LST", "", 0},
      {"C:\\W\\USER.LST", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(directories_in_current(split_dos_name(c.name), c.current), c.shared) << c.name;
  }
}

}  // namespace
}  // namespace quillmar
