// The faults that end a run below the program's own logic, as the reports
// name them. Every platform maps its host's faults onto these, writes the
// report from its fault handler, and ends the process with
// `low_level_fault_status`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace quillmar {

// A stack that cannot grow and a bad address both come as a fault of the
// stack: the program makes no use of addresses of its own. An instruction
// the processor lacks is the host's floating-point support failing to start.
enum class LowLevelFault : std::uint8_t {
  stack_overflow,
  floating_point_not_loaded,
  integer_divide_by_zero,
};

inline constexpr int low_level_fault_status = 255;

struct LowLevelFaultReport {
  std::string_view number;  // "R6000"
  std::string_view text;    // the line below it
};

// In the order of LowLevelFault.
inline constexpr std::array<LowLevelFaultReport, 3> low_level_fault_reports{{
    {"R6000", "- stack overflow"},
    {"R6002", "- floating point not loaded"},
    {"R6003", "- integer divide by 0"},
}};

// Writes the report of `fault` through one call of `write` (with no memory
// taken, so that a fault handler may call it): CR LF, "run-time error " and
// the number, CR LF, the text, CR LF.
template <class Write>
void write_low_level_fault_report(LowLevelFault fault, Write write) {
  const LowLevelFaultReport& report = low_level_fault_reports[static_cast<std::size_t>(fault)];
  std::array<char, 80> text{};
  std::size_t size = 0;
  for (const std::string_view piece :
       {std::string_view("\r\nrun-time error "), report.number, std::string_view("\r\n"),
        report.text, std::string_view("\r\n")}) {
    for (const char c : piece) {
      if (size < text.size()) text[size++] = c;
    }
  }
  write(std::string_view(text.data(), size));
}

}  // namespace quillmar
