#include "driver/path_prefix.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace quillmar {
namespace {

TEST(PathPrefixTest, MakesThePrefixFromTheTail) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> table[] = {
      {"", ""},
      {"   ", ""},
      {"c:\\bbs\\gfiles\\", "C:\\BBS\\GFILES\\"},
      {"  C:\\Bbs\\", "C:\\BBS\\"},
      {"\t", "\t"},                  // only spaces are skipped
      {"C:\\BBS\\ ", "C:\\BBS\\ "},  // a trailing space stays
      {"a\rb", "A"},                 // cut at CR
      {"a\0b"s, "A"},                // and at NUL
      {"\xe4\xc4z~", "\xe4\xc4Z~"},  // only a to z change
  };
  for (const auto& [tail, prefix] : table) EXPECT_EQ(path_prefix(tail), prefix) << tail;
}

TEST(PathPrefixTest, TypedArgumentIsCutTheSameWayButKeepsItsCase) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> table[] = {
      {"   ", ""},        {"  ~/.dosemu/Drive_C/", "~/.dosemu/Drive_C/"},
      {"\tx ", "\tx "},   {"a/b\rc", "a/b"},
      {"a/b\0c"s, "a/b"},
  };
  for (const auto& [tail, typed] : table) EXPECT_EQ(typed_argument(tail), typed) << tail;
}

}  // namespace
}  // namespace quillmar
