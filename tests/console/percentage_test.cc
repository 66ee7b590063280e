#include "console/percentage.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quillmar {
namespace {

std::vector<std::int32_t> percentages(std::int32_t list_length, std::int32_t record_size) {
  std::vector<std::int32_t> shown;
  for (std::int32_t read = 0; read < list_length;) {
    read += std::min(record_size, list_length - read);
    shown.push_back(percentage(read, list_length));
  }
  return shown;
}

TEST(PercentageTest, RoundsHalfToEven) {
  EXPECT_EQ(percentages(3 * 2089, 2089), (std::vector<std::int32_t>{33, 67, 100}));
  EXPECT_EQ(percentages(8 * 2089, 2089),
            (std::vector<std::int32_t>{12, 25, 38, 50, 62, 75, 88, 100}));
  EXPECT_EQ(percentages(2 * 2089 + 500, 2089), (std::vector<std::int32_t>{45, 89, 100}));
}

TEST(PercentageTest, TwentyThousandRecords) {
  const std::vector<std::int32_t> shown = percentages(20000 * 2089, 2089);
  EXPECT_EQ(shown[99], 0);      // record 100: 0.5 goes to the even 0
  EXPECT_EQ(shown[100], 1);     // record 101
  EXPECT_EQ(shown[298], 1);     // record 299
  EXPECT_EQ(shown[299], 2);     // record 300: 1.5
  EXPECT_EQ(shown[499], 2);     // record 500: 2.5 goes to the even 2
  EXPECT_EQ(shown[500], 3);     // record 501
  EXPECT_EQ(shown[19898], 99);  // record 19,899
  EXPECT_EQ(shown[19899], 100);
}

TEST(PercentageTest, ExactProductWithoutOverflow) {
  // 2^31 - 1 bytes of a list of that length: the product exceeds 32 bits.
  EXPECT_EQ(percentage(2147483647, 2147483647), 100);
  EXPECT_EQ(percentage(1073741823, 2147483647), 50);
  // A list that grew while it was read goes past 100.
  EXPECT_EQ(percentage(4178, 2089), 200);
  // A list cut to nothing under the run divides by nothing.
  EXPECT_EQ(percentage(2089, 0), 0);
}

// The nearest whole percent, halves to the even one, found by floor division
// rather than by percentage's own truncation.
std::int32_t nearest_percent(std::int32_t read, std::int32_t length) {
  if (length == 0) return 0;
  std::int64_t numerator = std::int64_t{read} * 100;
  std::int64_t denominator = length;
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  std::int64_t quotient = numerator / denominator;
  std::int64_t remainder = numerator % denominator;
  if (remainder < 0) {
    --quotient;
    remainder += denominator;
  }
  if (2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0)) {
    ++quotient;
  }
  return static_cast<std::int32_t>(quotient);
}

// Every byte count of short lengths, read one byte or one record at a time,
// whole runs of records of lists next to the 32-bit limit, small lists where
// the percentage wraps, and counts that jump back or wrap.
TEST(PercentageTest, IsTheNearestWholePercentOfEveryCount) {
  for (const std::int32_t length : {1, 2, 3, 7, 99, 100, 199, 200, 201, 2089, 3 * 2089 + 500}) {
    for (std::int32_t read = 0; read <= 3 * length; ++read) {
      ASSERT_EQ(percentage(read, length), nearest_percent(read, length)) << length << " " << read;
    }
  }
  for (const std::int32_t length : {2147483647, 2147483646, 2147481600, 1000000 * 2089}) {
    for (std::int64_t read = 0; read <= 2147483647; read += 2089) {
      const auto count = static_cast<std::int32_t>(read);
      ASSERT_EQ(percentage(count, length), nearest_percent(count, length)) << length << " " << read;
    }
  }
  // Small lists whose percentage wraps in 32 bits: every count around the
  // wrap.
  for (const std::int32_t length : {1, 7, 99}) {
    const std::int64_t wrap = std::int64_t{length} * 21474836;
    for (std::int64_t read = wrap - 300; read <= wrap + 300; ++read) {
      const auto count = static_cast<std::int32_t>(read);
      ASSERT_EQ(percentage(count, length), nearest_percent(count, length)) << length << " " << read;
    }
  }
  const std::int32_t jumps[] = {0,  2089, 2147483647, -2147483647 - 1, -1,  0, 1044, 1045, 1044,
                                -5, 4178, 2147483646, 2147483647,      2089};
  for (const std::int32_t length : {2089, 0, -2089, 2147483647, -2147483647 - 1}) {
    for (const std::int32_t read : jumps) {
      ASSERT_EQ(percentage(read, length), nearest_percent(read, length)) << length << " " << read;
    }
  }
}

TEST(PercentageTextTest, RightAlignsInThreePositionsOrOverflows) {
  const std::pair<std::int32_t, const char*> table[] = {
      {0, "  0%"},   {7, "  7%"},      {33, " 33%"},         {67, " 67%"},
      {100, "100%"}, {999, "999%"},    {1000, "%1000%"},     {-5, " -5%"},
      {-99, "-99%"}, {-100, "%-100%"}, {999999, "%999999%"}, {-999999, "%-999999%"},
  };
  for (const auto& [value, text] : table) EXPECT_EQ(percentage_text(value), text) << value;
}

// The kept text against the general one for every percentage a run shows,
// rising from 0 to 100, and for values in any order, repeated, negative or
// too wide for the template.
TEST(PercentageTextTest, KeptTextIsThePercentageTextOfEveryValue) {
  std::vector<std::int32_t> values;
  for (std::int32_t value = 0; value <= 100; ++value) values.insert(values.end(), 3, value);
  for (std::int32_t value = 100; value >= 0; value -= 7) values.push_back(value);
  values.insert(values.end(), {1000, 1000, -5, 0, 999999, -100, 100, 42, 42});
  PercentageText kept;
  for (const std::int32_t value : values) {
    EXPECT_EQ(kept.text_of(value), percentage_text(value)) << value;
  }
}

}  // namespace
}  // namespace quillmar
