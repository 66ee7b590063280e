#include "console/failure_report.h"

#include <array>
#include <utility>

namespace quillmar {
namespace {

constexpr std::array<std::pair<std::uint8_t, std::string_view>, 21> messages{{
    {error::illegal_function_call, "Illegal function call"},
    {error::out_of_memory, "Out of memory"},
    {error::out_of_string_space, "Out of string space"},
    {error::device_timeout, "Device timeout"},
    {error::device_fault, "Device fault"},
    {error::out_of_paper, "Out of paper"},
    {error::bad_file_name_or_number, "Bad file name or number"},
    {error::file_not_found, "File not found"},
    {error::bad_file_mode, "Bad file mode"},
    {error::device_io_error, "Device I/O error"},
    {error::disk_full, "Disk full"},
    {error::bad_record_number, "Bad record number"},
    {error::bad_file_name, "Bad file name"},
    {error::too_many_files, "Too many files"},
    {error::device_unavailable, "Device unavailable"},
    {error::permission_denied, "Permission denied"},
    {error::disk_not_ready, "Disk not ready"},
    {error::disk_media_error, "Disk-media error"},
    {error::path_file_access_error, "Path/File access error"},
    {error::path_not_found, "Path not found"},
    {error::internal_failure, "String space corrupt"},
}};

void put_hex(Dos& dos, std::uint16_t value) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4)
    dos.direct_console_output(digits[(value >> shift) & 0xF]);
}

}  // namespace

void write_direct(Dos& dos, std::string_view text) {
  for (const char c : text) dos.direct_console_output(c);
}

std::string_view message_text(std::uint8_t number) {
  for (const auto& [n, text] : messages) {
    if (n == number) return text;
  }
  return "Unprintable error";
}

void write_run_failure_report(Dos& dos, const RunFailure& failure, std::uint16_t segment) {
  write_direct(dos, "\r\n");
  write_direct(dos, message_text(failure.number()));
  write_direct(dos, " in ");
  write_direct(dos, "module ");
  write_direct(dos, module_name);
  write_direct(dos, " at address ");
  put_hex(dos, segment);
  write_direct(dos, ":");
  put_hex(dos, failure.offset());
  write_direct(dos, "\r\n");
}

void write_start_up_failure_report(Dos& dos, std::string_view text) {
  write_direct(dos, "\r\n");
  write_direct(dos, text);
  write_direct(dos, "\r\n");
}

}  // namespace quillmar
