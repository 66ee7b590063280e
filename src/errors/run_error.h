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

// The number of a run-time error: what the failure report's message, the
// exit status and the diagnostic line tell of a failure. A type of its own,
// so that neither a plain integer nor a DOS error code is taken for one: the
// same name numbers different things in the two (DOS's file not found is 2,
// the run's "File not found" 53).
enum class ReportNumber : std::uint8_t {
  // Not a number of the message table: the run's own bookkeeping is damaged.
  internal_failure = 0,
  illegal_function_call = 5,
  out_of_memory = 7,
  out_of_string_space = 14,
  device_timeout = 24,
  device_fault = 25,
  out_of_paper = 27,
  bad_file_name_or_number = 52,
  file_not_found = 53,
  bad_file_mode = 54,
  device_io_error = 57,
  disk_full = 61,
  bad_record_number = 63,
  bad_file_name = 64,
  too_many_files = 67,
  device_unavailable = 68,
  permission_denied = 70,
  disk_not_ready = 71,
  disk_media_error = 72,
  path_file_access_error = 75,
  path_not_found = 76,
};

// The number itself, for what shows it as a number: the exit status and the
// diagnostic line.
constexpr std::uint8_t number_value(ReportNumber number) {
  return static_cast<std::uint8_t>(number);
}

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
  RunFailure(ReportNumber number, const CallSite& site)
      : number_(number), offset_(call_site_offset(site)) {}
  RunFailure(ReportNumber number, const CallSite& site, HostAccount account)
      : number_(number), offset_(call_site_offset(site)), account_(std::move(account)) {}
  ReportNumber number() const { return number_; }
  std::uint16_t offset() const { return offset_; }
  const HostAccount& host_account() const { return account_; }
  const char* what() const noexcept override { return "run-time error"; }

 private:
  ReportNumber number_;
  std::uint16_t offset_;
  HostAccount account_;
};

[[noreturn]] inline void raise_failure(ReportNumber number, const CallSite& site) {
  throw RunFailure(number, site);
}

}  // namespace quillmar
