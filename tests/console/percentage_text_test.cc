/*
 * Checks percentage_text against literal results: a number of up to three characters is padded on
 * the left to three positions, and a wider one, such as 1000 or -100, appears whole behind an
 * extra leading percent sign.
 */
#include "console/percentage_text.h"

#include <gtest/gtest.h>

#include <utility>

namespace quillmar {
namespace {

TEST(PercentageTextTest, RightAlignsInThreePositionsOrOverflows) {
  const std::pair<std::int32_t, const char*> table[] = {
      {0, "  0%"},   {7, "  7%"},      {33, " 33%"},         {67, " 67%"},
      {100, "100%"}, {999, "999%"},    {1000, "%1000%"},     {-5, " -5%"},
      {-99, "-99%"}, {-100, "%-100%"}, {999999, "%999999%"}, {-999999, "%-999999%"},
  };
  for (const auto& [value, text] : table) EXPECT_EQ(percentage_text(value), text) << value;
}

}  // namespace
}  // namespace quillmar
