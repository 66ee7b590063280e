/*
 * Turns a DOS error code into the text shown in logs and test messages, through one switch whose
 * cases each return directly. A value that matches no case drops out of the switch to the numeric
 * form at the end. FakeDos puts these texts both into its log lines and into the host's account of
 * a refusal, so changing a spelling here changes both.
 */
#include "fake/dos_error_name.h"

#include <string>

namespace quillmar {

std::string dos_error_name(DosError error) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point at
  // one added later without a name.
  switch (error) {
    case DosError::none:
      return "none";
    case DosError::invalid_function:
      return "invalid_function";
    case DosError::file_not_found:
      return "file_not_found";
    case DosError::path_not_found:
      return "path_not_found";
    case DosError::too_many_open_files:
      return "too_many_open_files";
    case DosError::access_denied:
      return "access_denied";
    case DosError::invalid_handle:
      return "invalid_handle";
    case DosError::insufficient_memory:
      return "insufficient_memory";
    case DosError::invalid_access_code:
      return "invalid_access_code";
    case DosError::invalid_drive:
      return "invalid_drive";
    case DosError::no_more_files:
      return "no_more_files";
    case DosError::write_protected:
      return "write_protected";
    case DosError::unknown_unit:
      return "unknown_unit";
    case DosError::drive_not_ready:
      return "drive_not_ready";
    case DosError::unknown_command:
      return "unknown_command";
    case DosError::data_error:
      return "data_error";
    case DosError::bad_request_length:
      return "bad_request_length";
    case DosError::seek_error:
      return "seek_error";
    case DosError::unknown_medium:
      return "unknown_medium";
    case DosError::sector_not_found:
      return "sector_not_found";
    case DosError::out_of_paper:
      return "out_of_paper";
    case DosError::write_fault:
      return "write_fault";
    case DosError::read_fault:
      return "read_fault";
    case DosError::general_failure:
      return "general_failure";
    case DosError::sharing_violation:
      return "sharing_violation";
    case DosError::lock_violation:
      return "lock_violation";
    case DosError::file_exists:
      return "file_exists";
    case DosError::cannot_make_entry:
      return "cannot_make_entry";
  }
  // The cast to int is needed because std::to_string takes no scoped enumeration. A code 200
  // without an enumerator would read "error 200".
  return "error " + std::to_string(static_cast<int>(error));
}

}  // namespace quillmar
