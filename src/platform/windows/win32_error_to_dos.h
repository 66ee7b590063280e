// The one place where Win32 error codes become DOS error codes.
#pragma once

#include "platform/dos.h"
#include "platform/host/host_call.h"

namespace quillmar::windows {

// The DOS extended error for a failed Win32 call (`GetLastError`).
DosError win32_error_to_dos(unsigned long win32_error, HostCall call);

// True for the errors by which a write stops at a full disk: DOS reports
// those as a short count, not as an error.
bool ends_write_short(unsigned long win32_error);

}  // namespace quillmar::windows
