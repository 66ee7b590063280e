#include "platform/windows/win32_error_to_dos.h"

#include <windows.h>

#include <algorithm>
#include <array>

namespace quillmar::windows {
namespace {

struct Translation {
  DWORD win32;
  DosError dos;
};

// Win32 kept DOS's numbers for DOS's conditions (2 file not found to 33 lock
// violation, 80 file exists, 82 cannot make), so those pass as they are; the
// later codes name the same conditions more finely. A code named nowhere is
// a refusal: access_denied.
constexpr std::array<Translation, 21> later_codes{{
    {ERROR_ALREADY_EXISTS, DosError::file_exists},
    {ERROR_INVALID_NAME, DosError::path_not_found},
    {ERROR_BAD_PATHNAME, DosError::path_not_found},
    {ERROR_DIRECTORY, DosError::path_not_found},
    {ERROR_FILENAME_EXCED_RANGE, DosError::path_not_found},
    {ERROR_BAD_NETPATH, DosError::path_not_found},
    {ERROR_BAD_NET_NAME, DosError::path_not_found},
    {ERROR_NEGATIVE_SEEK, DosError::invalid_function},
    {ERROR_INVALID_PARAMETER, DosError::invalid_function},
    {ERROR_NOT_SUPPORTED, DosError::invalid_function},
    {ERROR_BROKEN_PIPE, DosError::write_fault},
    {ERROR_NO_DATA, DosError::write_fault},
    {ERROR_DEV_NOT_EXIST, DosError::unknown_unit},
    {ERROR_SEM_TIMEOUT, DosError::drive_not_ready},
    {ERROR_NETNAME_DELETED, DosError::drive_not_ready},
    {ERROR_UNEXP_NET_ERR, DosError::drive_not_ready},
    {ERROR_UNRECOGNIZED_MEDIA, DosError::unknown_medium},
    {ERROR_FILE_CORRUPT, DosError::data_error},
    {ERROR_DISK_CORRUPT, DosError::data_error},
    {ERROR_IO_DEVICE, DosError::general_failure},
    {ERROR_OUTOFMEMORY, DosError::insufficient_memory},
}};

// The numbers DOS itself answers with, which Win32 kept for the same
// conditions.
bool is_dos_number(DWORD win32_error) {
  switch (win32_error) {
    case ERROR_INVALID_FUNCTION:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_HANDLE:
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_INVALID_ACCESS:
    case ERROR_INVALID_DRIVE:
    case ERROR_NO_MORE_FILES:
    case ERROR_FILE_EXISTS:
    case ERROR_CANNOT_MAKE:
      return true;
    default:
      // The device-level conditions and the sharing and lock violations.
      return win32_error >= ERROR_WRITE_PROTECT && win32_error <= ERROR_LOCK_VIOLATION;
  }
}

}  // namespace

DosError win32_error_to_dos(unsigned long win32_error, HostCall call) {
  if (ends_write_short(win32_error)) {
    return call == HostCall::open || call == HostCall::create ? DosError::cannot_make_entry
                                                              : DosError::write_fault;
  }
  // A read or write that the handle does not take, and a seek that the file
  // does not take, are refusals of the call, never a bad name.
  if (win32_error == ERROR_INVALID_PARAMETER &&
      (call == HostCall::read || call == HostCall::write)) {
    return DosError::access_denied;
  }
  if (win32_error == ERROR_INVALID_FUNCTION && call == HostCall::seek) {
    return DosError::invalid_function;
  }
  if (is_dos_number(win32_error)) return static_cast<DosError>(win32_error);
  const auto* found = std::ranges::find(later_codes, win32_error, &Translation::win32);
  return found != later_codes.end() ? found->dos : DosError::access_denied;
}

bool ends_write_short(unsigned long win32_error) {
  return win32_error == ERROR_DISK_FULL || win32_error == ERROR_HANDLE_DISK_FULL;
}

}  // namespace quillmar::windows
