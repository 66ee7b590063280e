/*
 * Turns a failure into the text that ends the run and sends it through direct console output. A
 * run failure's report is put together from views: the message found by error number, the fixed
 * module name, and an address built from the caller's segment and the failure's own offset. Both
 * kinds of report pass through write_direct, which joins the pieces in a local buffer, so nothing
 * is kept between calls.
 */
#include "console/failure_report.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace quillmar {
namespace {

// The count is written out, so a new entry must raise it too; a count above the entries would
// leave pairs with number zero and an empty text.
constexpr std::array<std::pair<ReportNumber, std::string_view>, 21> messages{{
    {ReportNumber::illegal_function_call, "Illegal function call"},
    {ReportNumber::out_of_memory, "Out of memory"},
    {ReportNumber::out_of_string_space, "Out of string space"},
    {ReportNumber::device_timeout, "Device timeout"},
    {ReportNumber::device_fault, "Device fault"},
    {ReportNumber::out_of_paper, "Out of paper"},
    {ReportNumber::bad_file_name_or_number, "Bad file name or number"},
    {ReportNumber::file_not_found, "File not found"},
    {ReportNumber::bad_file_mode, "Bad file mode"},
    {ReportNumber::device_io_error, "Device I/O error"},
    {ReportNumber::disk_full, "Disk full"},
    {ReportNumber::bad_record_number, "Bad record number"},
    {ReportNumber::bad_file_name, "Bad file name"},
    {ReportNumber::too_many_files, "Too many files"},
    {ReportNumber::device_unavailable, "Device unavailable"},
    {ReportNumber::permission_denied, "Permission denied"},
    {ReportNumber::disk_not_ready, "Disk not ready"},
    {ReportNumber::disk_media_error, "Disk-media error"},
    {ReportNumber::path_file_access_error, "Path/File access error"},
    {ReportNumber::path_not_found, "Path not found"},
    {ReportNumber::internal_failure, "String space corrupt"},
}};

// The failure location as "SSSS:OOOO": four hexadecimal digits each,
// upper-case, with leading zeros.
std::array<char, 9> location_text(std::uint16_t segment, std::uint16_t offset) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  // Nine characters with no terminating zero: a reader has to take the length from the array.
  std::array<char, 9> text{};
  for (std::size_t i = 0; i < 4; ++i) {
    // The shift runs 12, 8, 4, 0, so the highest digit comes first: 0x1A2B gives "1A2B".
    const std::size_t shift = 12 - 4 * i;
    text[i] = digits[(segment >> shift) & 0xF];
    text[5 + i] = digits[(offset >> shift) & 0xF];
  }
  text[4] = ':';
  return text;
}

}  // namespace

void write_direct(DosConsole& dos, std::initializer_list<std::string_view> pieces) {
  // Longer than any report; a longer text goes out in several pieces.
  std::array<char, 128> text{};
  std::size_t size = 0;
  for (std::string_view piece : pieces) {
    while (!piece.empty()) {
      // A full buffer is sent only once another character waits, so 128 characters go out once,
      // from the send after the loop, and 200 go out as 128 and then 72.
      if (size == text.size()) {
        dos.direct_console_text({text.data(), size});
        size = 0;
      }
      const std::size_t count = std::min(piece.size(), text.size() - size);
      std::copy_n(piece.begin(), count, text.begin() + static_cast<std::ptrdiff_t>(size));
      size += count;
      piece.remove_prefix(count);
    }
  }
  if (size > 0) dos.direct_console_text({text.data(), size});
}

std::string_view message_text(ReportNumber number) {
  for (const auto& [n, text] : messages) {
    if (n == number) return text;
  }
  return "Unprintable error";
}

void write_run_failure_report(DosConsole& dos, const RunFailure& failure, std::uint16_t segment) {
  // Named because the view passed below points into it.
  const std::array<char, 9> location = location_text(segment, failure.offset());
  write_direct(dos, {"\r\n", message_text(failure.number()), " in ", "module ", module_name,
                     " at address ", std::string_view(location.data(), location.size()), "\r\n"});
}

void write_start_up_failure_report(DosConsole& dos, std::string_view text) {
  write_direct(dos, {"\r\n", text, "\r\n"});
}

}  // namespace quillmar
