// The handle table every host keeps, over a record that only tells its
// closing.
#include "platform/host/handle_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillmar {
namespace {

struct RecordedFile {
  int name = 0;
  DosError close_error = DosError::none;
  std::vector<int>* closed = nullptr;

  DosError close() {
    if (closed != nullptr) closed->push_back(name);
    return close_error;
  }
};

// A new file takes the lowest free handle, also one a close left among
// open ones; the table is full at handle 19.
TEST(HandleTable, FilesTakeTheLowestFreeHandle) {
  HandleTable<RecordedFile> table;
  std::vector<Handle> handles;
  for (int i = 0; i < 15; ++i) handles.push_back(table.add({.name = i}).value);
  EXPECT_EQ(handles.front(), 5);
  EXPECT_EQ(handles.back(), 19);
  EXPECT_FALSE(table.has_room());
  EXPECT_EQ(table.add({}).error, DosError::too_many_open_files);
  ASSERT_EQ(table.close(12), DosError::none);
  ASSERT_EQ(table.close(7), DosError::none);
  EXPECT_TRUE(table.has_room());
  EXPECT_EQ(table.add({.name = 20}).value, 7);
  EXPECT_EQ(table.add({.name = 21}).value, 12);
  EXPECT_EQ(table.find(12)->name, 21);
}

// A close that fails is the close's answer, and the handle is free all the
// same: DOS has let go of it.
TEST(HandleTable, AFailedCloseStillGivesTheHandleBack) {
  HandleTable<RecordedFile> table;
  std::vector<int> closed;
  const Handle h =
      table.add({.name = 1, .close_error = DosError::access_denied, .closed = &closed}).value;
  EXPECT_EQ(table.close(h), DosError::access_denied);
  EXPECT_EQ(closed, std::vector<int>{1});
  EXPECT_EQ(table.find(h), nullptr);
  EXPECT_EQ(table.close(h), DosError::invalid_handle);
  EXPECT_EQ(closed, std::vector<int>{1});
}

// Only the standard handles a host opens are there, and no handle past the
// table.
TEST(HandleTable, StandardHandlesAreThoseTheHostOpens) {
  HandleTable<RecordedFile> table;
  table.open_standard(1).name = 101;
  EXPECT_EQ(table.find(0), nullptr);
  EXPECT_EQ(table.find(1)->name, 101);
  EXPECT_EQ(table.find(HandleTable<RecordedFile>::capacity), nullptr);
  EXPECT_EQ(table.close(HandleTable<RecordedFile>::capacity), DosError::invalid_handle);
  EXPECT_EQ(table.add({}).value, 5);
}

}  // namespace
}  // namespace quillmar
