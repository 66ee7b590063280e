#include "errors/run_error.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "errors/dos_failure.h"
#include "platform/dos.h"

namespace quillmar {
namespace {

// A run-time error is raised by its name: neither a plain integer nor a DOS
// error code, whose numbers mean other things, is taken for a report number.
static_assert(std::is_invocable_v<decltype(&raise_failure), ReportNumber, const CallSite&>);
static_assert(!std::is_invocable_v<decltype(&raise_failure), int, const CallSite&>);
static_assert(!std::is_invocable_v<decltype(&raise_failure), std::uint8_t, const CallSite&>);
static_assert(!std::is_invocable_v<decltype(&raise_failure), DosError, const CallSite&>);
static_assert(std::is_invocable_v<decltype(&raise_refusal), Dos&, ReportNumber, const CallSite&>);
static_assert(!std::is_invocable_v<decltype(&raise_refusal), Dos&, int, const CallSite&>);
static_assert(!std::is_invocable_v<decltype(&raise_refusal), Dos&, DosError, const CallSite&>);
static_assert(!std::is_constructible_v<RunFailure, int, const CallSite&>);
static_assert(!std::is_constructible_v<RunFailure, DosError, const CallSite&>);

TEST(ReportNumber, ShownAsTheNumberOfItsName) {
  EXPECT_EQ(number_value(ReportNumber::file_not_found), 53);
  EXPECT_EQ(number_value(ReportNumber::internal_failure), 0);
  EXPECT_NE(number_value(ReportNumber::file_not_found),
            static_cast<std::uint8_t>(DosError::file_not_found));
  const RunFailure failure(ReportNumber::disk_full, CallSite::current());
  EXPECT_EQ(number_value(failure.number()), 61);
}

}  // namespace
}  // namespace quillmar
