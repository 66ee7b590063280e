// The low-level fault reports, as a fault handler writes them.
#include "platform/host/low_level_fault.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmar {
namespace {

// Each report is one piece for the host, so that it goes out in one write.
TEST(LowLevelFaultReport, EachIsOnePieceInItsExactForm) {
  struct Case {
    LowLevelFault fault;
    const char* report;
  };
  for (const Case& c :
       {Case{LowLevelFault::stack_overflow, "\r\nrun-time error R6000\r\n- stack overflow\r\n"},
        Case{LowLevelFault::floating_point_not_loaded,
             "\r\nrun-time error R6002\r\n- floating point not loaded\r\n"},
        Case{LowLevelFault::integer_divide_by_zero,
             "\r\nrun-time error R6003\r\n- integer divide by 0\r\n"}}) {
    std::vector<std::string> pieces;
    write_low_level_fault_report(c.fault,
                                 [&](std::string_view piece) { pieces.emplace_back(piece); });
    EXPECT_EQ(pieces, std::vector<std::string>{c.report});
  }
}

}  // namespace
}  // namespace quillmar
