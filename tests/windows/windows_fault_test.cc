// The low-level faults of the Windows platform in a process of their own
// (raise_fault.cc): the program's closing, the report and the exit status.
#include <gtest/gtest.h>

#include <string>

#include "windows/child_process.h"

namespace quillmar::test {
namespace {

struct FaultCase {
  const char* name;
  const wchar_t* fault;
  const char* report;
  friend void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }
};

class LowLevelFault : public ::testing::TestWithParam<FaultCase> {};

// The program's closing (which sends the console text still gathered and
// gives the screen back) comes before the report, so the report follows all
// that was written before the fault.
TEST_P(LowLevelFault, ClosesThenReportsAndEndsWith255) {
  ChildProcess child(sibling_program(L"" QUILLMAR_RAISE_FAULT), {GetParam().fault});
  std::string output;
  EXPECT_EQ(child.finish(output), 255u);
  EXPECT_EQ(output, "closed\r\n" + std::string(GetParam().report));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LowLevelFault,
    ::testing::Values(FaultCase{"StackOverflow", L"stack",
                                "\r\nrun-time error R6000\r\n- stack overflow\r\n"},
                      FaultCase{"DivideByZero", L"divide",
                                "\r\nrun-time error R6003\r\n- integer divide by 0\r\n"},
                      FaultCase{"IllegalInstruction", L"illegal",
                                "\r\nrun-time error R6002\r\n- floating point not loaded\r\n"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar::test
