// Run-time errors: how a failing operation ends the run.
//
// No operation returns an error to its caller. An operation that fails
// raises its error number where it fails, together with the place in the
// program's own code that called it; the run catches it once, at the top,
// and ends with the failure report.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/dos.h"

namespace quillmar {

// Error numbers of the run and their meanings.
namespace error {
// Not a number of the message table: the run's own bookkeeping is damaged.
inline constexpr std::uint8_t internal_failure = 0;
inline constexpr std::uint8_t illegal_function_call = 5;
inline constexpr std::uint8_t out_of_memory = 7;
inline constexpr std::uint8_t out_of_string_space = 14;
inline constexpr std::uint8_t device_timeout = 24;
inline constexpr std::uint8_t device_fault = 25;
inline constexpr std::uint8_t out_of_paper = 27;
inline constexpr std::uint8_t bad_file_name_or_number = 52;
inline constexpr std::uint8_t file_not_found = 53;
inline constexpr std::uint8_t bad_file_mode = 54;
inline constexpr std::uint8_t device_io_error = 57;
inline constexpr std::uint8_t disk_full = 61;
inline constexpr std::uint8_t bad_record_number = 63;
inline constexpr std::uint8_t bad_file_name = 64;
inline constexpr std::uint8_t too_many_files = 67;
inline constexpr std::uint8_t device_unavailable = 68;
inline constexpr std::uint8_t permission_denied = 70;
inline constexpr std::uint8_t disk_not_ready = 71;
inline constexpr std::uint8_t disk_media_error = 72;
inline constexpr std::uint8_t path_file_access_error = 75;
inline constexpr std::uint8_t path_not_found = 76;
}  // namespace error

// The place in the program's own code from which an operation was called.
// Operations take it as a defaulted last parameter, so the call site of the
// outermost operation is the one recorded. A site is its file and line (the
// builtins are what every compiler we build with offers), so the program
// makes at most one operation call per line.
class CallSite {
 public:
  static constexpr CallSite current(const char* file = __builtin_FILE(),
                                    unsigned line = __builtin_LINE()) noexcept {
    return CallSite(file, line);
  }
  constexpr const char* file_name() const { return file_; }
  constexpr unsigned line() const { return line_; }

 private:
  constexpr CallSite(const char* file, unsigned line) : file_(file), line_(line) {}

  const char* file_;
  unsigned line_;
};

// The offset shown for a call site: fixed per site, the same in every run.
std::uint16_t call_site_offset(const CallSite& site);

// A raised run-time error, or the internal failure. One that a refusal of
// the platform raised carries the host's account of it (empty otherwise),
// for the diagnostic line; the report does not show it.
class RunFailure : public std::exception {
 public:
  RunFailure(std::uint8_t number, const CallSite& site)
      : number_(number), offset_(call_site_offset(site)) {}
  RunFailure(std::uint8_t number, const CallSite& site, HostAccount account)
      : number_(number), offset_(call_site_offset(site)), account_(std::move(account)) {}
  std::uint8_t number() const { return number_; }
  std::uint16_t offset() const { return offset_; }
  const HostAccount& host_account() const { return account_; }
  const char* what() const noexcept override { return "run-time error"; }

 private:
  std::uint8_t number_;
  std::uint16_t offset_;
  HostAccount account_;
};

[[noreturn]] inline void raise_failure(std::uint8_t number, const CallSite& site) {
  throw RunFailure(number, site);
}

}  // namespace quillmar
