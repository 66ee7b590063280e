/*
 * Checks wildcard patterns, ASCII-only case folding and the splitting of a DOS name into drive,
 * root flag and parts. The pattern and split cases stand in tables run by a loop, which streams
 * the row's input so that a failure names its row.
 */
#include "platform/posix/name_match.h"

#include <gtest/gtest.h>

#include "platform/posix/dos_name.h"

namespace quillmar::posix {
namespace {

TEST(NameMatch, PatternsMatchWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // Here '?' takes exactly one character, so "USER?.LST" misses "USER.LST". With "A*B*C" on
  // "AbBcBC" the last star must not settle for the first 'c', which would leave "BC" over; it has
  // to reach on to the final one.
  const Case cases[] = {
      {"USER.LST", "user.lst", true},   {"USER.LST", "USER.LST", true},
      {"USER.LST", "USER.LS", false},   {"USER.LST", "USER.LSTX", false},
      {"*", "anything", true},          {"*", "", true},
      {"*.TXT", "a.txt", true},         {"*.TXT", "a.txt.bak", false},
      {"A*B", "AxxxB", true},           {"A*B", "AxxxBx", false},
      {"A*B*C", "AbBcBC", true},        {"?SER.LST", "user.lst", true},
      {"USER?.LST", "USER.LST", false}, {"\xE1X", "\xE1x", true},
      {"\xE1", "\xC1", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matches_pattern(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

TEST(NameMatch, OnlyAsciiLettersChangeCase) {
  EXPECT_EQ(upper_case("abz{`@\xE1"), "ABZ{`@\xE1");
  EXPECT_TRUE(same_name("Quill.Mar", "QUILL.MAR"));
  EXPECT_FALSE(same_name("QUILL", "QUILLS"));
}

TEST(DosNameSplit, DriveRootAndParts) {
  struct Case {
    const char* name;
    char drive;
    bool from_root;
    std::vector<std::string> parts;
  };
  // The separator that marks the root makes no part of its own, but empty parts after it count:
  // "\A\\B\" gives A, an empty part, B and an empty part.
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

}  // namespace
}  // namespace quillmar::posix
