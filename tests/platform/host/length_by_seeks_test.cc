// A length measured by seeks, over a scripted host seek.
#include "platform/host/length_by_seeks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace quillmar {
namespace {

// A file of `length` bytes at `position`, whose `failing`-th seek (from 0)
// fails.
struct ScriptedFile {
  ScriptedFile(std::uint32_t length, std::uint32_t position, std::optional<int> failing = {})
      : length(length), position(position), failing(failing) {}

  std::uint32_t length;
  std::uint32_t position;
  std::optional<int> failing;
  int seeks = 0;

  DosResult<std::uint32_t> seek(std::uint32_t offset, SeekFrom from) {
    if (failing == seeks++) return {DosError::invalid_handle, 0};
    if (from == SeekFrom::start) position = offset;
    if (from == SeekFrom::current) position += offset;
    if (from == SeekFrom::end) position = length + offset;
    return {DosError::none, position};
  }
  DosResult<std::uint32_t> measure() {
    return length_by_seeks(
        [this](std::uint32_t offset, SeekFrom from) { return seek(offset, from); });
  }
};

TEST(LengthBySeeks, GivesTheLengthAndLeavesThePosition) {
  ScriptedFile file(100, 42);
  const auto length = file.measure();
  EXPECT_EQ(length.error, DosError::none);
  EXPECT_EQ(length.value, 100u);
  EXPECT_EQ(file.position, 42u);
  EXPECT_EQ(file.seeks, 3);
}

// A seek that fails ends the measure with its error, and no seek follows.
TEST(LengthBySeeks, AFailedSeekIsTheAnswer) {
  for (const int failing : {0, 1, 2}) {
    ScriptedFile file(100, 42, failing);
    EXPECT_EQ(file.measure().error, DosError::invalid_handle) << failing;
    EXPECT_EQ(file.seeks, failing + 1) << failing;
  }
}

}  // namespace
}  // namespace quillmar
