#include "formats/number_text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quillmar {
namespace {

struct NumberCase {
  float value;
  const char* text;
  friend void PrintTo(const NumberCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
};

class NumberTextTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, WritesSignDigitsAndTrailingSpace) {
  EXPECT_EQ(number_text(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberTextTest,
    testing::Values(NumberCase{0.0f, " 0 "}, NumberCase{-0.0f, " 0 "}, NumberCase{1.0f, " 1 "},
                    NumberCase{12.0f, " 12 "}, NumberCase{100.0f, " 100 "},
                    NumberCase{9999999.0f, " 9999999 "}, NumberCase{10000000.0f, " 1E+07 "},
                    NumberCase{12345678.0f, " 1.234568E+07 "},
                    NumberCase{16777216.0f, " 1.677722E+07 "},
                    // 16777217 cannot be held: the counter stays at 16777216.
                    NumberCase{16777216.0f + 1.0f, " 1.677722E+07 "}, NumberCase{-2.0f, "-2 "},
                    NumberCase{0.5f, " .5 "}, NumberCase{123.456f, " 123.456 "},
                    NumberCase{0.0001f, " .0001 "}, NumberCase{0.00000001f, " 1E-08 "},
                    NumberCase{99999995.0f, " 9.999999E+07 "}, NumberCase{1e8f, " 1E+08 "},
                    NumberCase{1e20f, " 1E+20 "}, NumberCase{1.5e-20f, " 1.5E-20 "},
                    NumberCase{-1234.5f, "-1234.5 "}, NumberCase{1e38f, " 1E+38 "},
                    // Held as 3.000000645916e-39: the 8th digit, 6, rounds the 7th up.
                    NumberCase{3.0e-39f, " 3.000001E-39 "}));

}  // namespace
}  // namespace quillmar
