#include "formats/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillmar {
namespace {

struct NumberCase {
  float value;
  const char* text;
  // Names the case where its text alone names another one too.
  const char* label = nullptr;
  friend void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
    if (c.label != nullptr) *out << ' ' << c.label;
  }
};

class NumberTextTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, WritesSignDigitsAndTrailingSpace) {
  EXPECT_EQ(number_text(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberTextTest,
    testing::Values(NumberCase{0.0f, " 0 "}, NumberCase{-0.0f, " 0 ", "negative"},
                    NumberCase{1.0f, " 1 "}, NumberCase{12.0f, " 12 "}, NumberCase{100.0f, " 100 "},
                    NumberCase{9999999.0f, " 9999999 "}, NumberCase{10000000.0f, " 1E+07 "},
                    NumberCase{12345678.0f, " 1.234568E+07 "},
                    NumberCase{16777216.0f, " 1.677722E+07 "},
                    // 16777217 cannot be held: the counter stays at 16777216.
                    NumberCase{16777216.0f + 1.0f, " 1.677722E+07 ", "plus 1"},
                    NumberCase{-2.0f, "-2 "}, NumberCase{0.5f, " .5 "},
                    NumberCase{123.456f, " 123.456 "}, NumberCase{0.0001f, " .0001 "},
                    NumberCase{0.00000001f, " 1E-08 "}, NumberCase{99999995.0f, " 9.999999E+07 "},
                    NumberCase{1e8f, " 1E+08 "}, NumberCase{1e20f, " 1E+20 "},
                    NumberCase{1.5e-20f, " 1.5E-20 "}, NumberCase{-1234.5f, "-1234.5 "},
                    NumberCase{1e38f, " 1E+38 "},
                    // Held as 3.000000645916e-39: the 8th digit, 6, rounds the 7th up.
                    NumberCase{3.0e-39f, " 3.000001E-39 "}));

// Every value the record counter takes, as the conversion makes them: from
// 1 over every power-of-ten crossing and the change to the scientific form
// at 10000000 up to the float's integer limit, 16777216, where adding 1
// leaves it as it is, and some records beyond.
TEST(CounterTextTest, CarriedTextIsTheNumberTextOfEveryCounterValue) {
  constexpr std::uint32_t integer_limit = 16777216;
  CounterText carried;
  float counter = 0.0f;
  unsigned mismatches = 0;
  for (std::uint32_t record = 1; record <= integer_limit + 1000; ++record) {
    counter += 1.0f;
    const std::string_view text = carried.text_of(counter);
    const std::string general = number_text(counter);
    if (text != general && ++mismatches <= 5) {
      ADD_FAILURE() << "record " << record << ": \"" << text << "\" instead of \"" << general
                    << '"';
    }
  }
  EXPECT_EQ(counter, static_cast<float>(integer_limit));
  EXPECT_EQ(mismatches, 0u);
}

// Values that do not follow from the one before by adding 1 take the
// general text, and the carrying starts again from there.
TEST(CounterTextTest, AnyOtherSequenceOfValuesGetsTheNumberText) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  const std::vector<std::vector<float>> sequences{
      {0.0f, 1.0f, 2.0f},
      {9.0f, 10.0f, 11.0f},
      {99.0f, 100.0f, 101.0f},
      {998.0f, 999.0f, 1000.0f},
      {9999998.0f, 9999999.0f, 10000000.0f, 10000001.0f},
      {16777215.0f, 16777216.0f, 16777216.0f},
      {5.0f, 5.0f, 6.0f},
      {12.0f, 7.0f, 8.0f},
      {0.5f, 1.5f, 2.5f},
      {-3.0f, -2.0f, -1.0f, 0.0f, 1.0f},
      {-0.0f, 1.0f},
      {1e20f, 1e20f + 1.0f},
      {nan, 1.0f, 2.0f},
      {infinity, -infinity, 3.0f, 4.0f},
  };
  for (const std::vector<float>& sequence : sequences) {
    CounterText carried;
    for (const float value : sequence) {
      EXPECT_EQ(carried.text_of(value), number_text(value)) << "value " << value;
    }
  }
}

}  // namespace
}  // namespace quillmar
