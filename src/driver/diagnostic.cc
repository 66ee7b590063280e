#include "driver/diagnostic.h"

#include <new>
#include <string>

#include "console/failure_report.h"
#include "driver/path_prefix.h"
#include "driver/qualify.h"
#include "platform/names/dos_name.h"

namespace quillmar {
namespace {

constexpr std::string_view program = "quillmar: ";

// The program's own reason for a failure that no host call gave.
std::string_view reason_without_host(ReportNumber number) {
  switch (number) {
    case ReportNumber::bad_file_name:
      return "not a name DOS allows for a file";
    case ReportNumber::device_unavailable:
      return "the drive's current directory cannot be had";
    case ReportNumber::illegal_function_call:
      return "its last record ends inside its fields";
    case ReportNumber::out_of_memory:
    case ReportNumber::out_of_string_space:
      return "out of memory";
    case ReportNumber::internal_failure:
      return "the run's own bookkeeping is damaged";
    default:
      return "refused by the program's own rules";
  }
}

// The report's text with its number, as the exit status shows it.
std::string report_named(ReportNumber number) {
  const std::string text(message_text(number));
  return number == ReportNumber::internal_failure
             ? text
             : std::to_string(number_value(number)) + ' ' + text;
}

// Whether `typed`, left without its trailing separator, names a directory.
bool names_directory(Dos& dos, std::string_view typed) {
  try {
    const Bytes qualified = qualify(dos, typed, Purpose::open);
    const DosResult<FoundFile> found = dos.find_first(qualified, attribute::directory);
    return found.ok() && (found.value.attributes & attribute::directory) != 0;
  } catch (const RunFailure&) {
    return false;
  }
}

// A directory typed without its trailing separator ran on into USER.LST:
// the hint shows it typed with the separator, the one it uses already.
void hint_trailing_separator(Dos& dos) {
  const Bytes tail = dos.command_tail();
  const std::string_view typed = typed_argument(tail);
  if (typed.empty() || is_separator(typed.back()) || !names_directory(dos, typed)) return;
  const char separator =
      typed.find('\\') != std::string_view::npos || typed.find(':') != std::string_view::npos ? '\\'
                                                                                              : '/';
  std::string line(program);
  line += "hint: ";
  line += typed;
  line += " is a directory: type it with its trailing separator, ";
  line += typed;
  line += separator;
  dos.standard_error_line(line);
}

void write_line(Dos& dos, std::string_view path, std::string_view rest) {
  std::string line(program);
  line += path;
  line += ": ";
  line += rest;
  dos.standard_error_line(line);
  hint_trailing_separator(dos);
}

}  // namespace

void diagnose_failure(Dos& dos, const RunFailure& failure) {
  if (!dos.standard_error_apart()) return;
  // The line is for the log: without the memory for it the run ends as it
  // would without it.
  try {
    const HostAccount& account = failure.host_account();
    std::string rest;
    std::string path;
    if (account.reason.empty()) {
      path = typed_argument(dos.command_tail());
      path += "USER.LST";
      rest = reason_without_host(failure.number());
    } else {
      path = account.path;
      rest = account.reason;
    }
    rest += " (" + report_named(failure.number()) + ')';
    write_line(dos, path, rest);
  } catch (const std::bad_alloc&) {
  }
}

void diagnose_nothing_listed(Dos& dos, Console& console, std::string_view host_path,
                             bool was_missing) {
  if (!dos.standard_error_apart()) return;
  console.hand_over_cursor();
  try {
    write_line(dos, host_path,
               was_missing ? "no such file, nothing listed" : "empty, nothing listed");
  } catch (const std::bad_alloc&) {
  }
  console.take_back_cursor();
}

}  // namespace quillmar
