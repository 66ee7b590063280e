// The entries of a directory search, given out one a call.
#include "platform/host/found_files.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillmar {
namespace {

std::vector<FoundFile> entries(std::initializer_list<const char*> names) {
  std::vector<FoundFile> found;
  for (const char* name : names) found.push_back({name, 0, 0});
  return found;
}

TEST(FoundFiles, GivesEachEntryOnceThenNoMoreHoweverOftenAsked) {
  FoundFiles found;
  EXPECT_EQ(found.first(entries({"A.TXT", "B.TXT"})).value.name, "A.TXT");
  EXPECT_EQ(found.next().value.name, "B.TXT");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(found.next().error, DosError::no_more_files) << i;
}

// A new search starts from its own first entry; one that finds nothing, or
// fails and is forgotten, leaves nothing for find next.
TEST(FoundFiles, EachSearchStartsAfresh) {
  FoundFiles found;
  ASSERT_TRUE(found.first(entries({"A.TXT", "B.TXT"})).ok());
  EXPECT_EQ(found.first(entries({"C.TXT", "D.TXT"})).value.name, "C.TXT");
  EXPECT_EQ(found.next().value.name, "D.TXT");

  ASSERT_TRUE(found.first(entries({"A.TXT", "B.TXT"})).ok());
  EXPECT_EQ(found.first({}).error, DosError::file_not_found);
  EXPECT_EQ(found.next().error, DosError::no_more_files);

  ASSERT_TRUE(found.first(entries({"A.TXT", "B.TXT"})).ok());
  found.forget();
  EXPECT_EQ(found.next().error, DosError::no_more_files);
}

}  // namespace
}  // namespace quillmar
