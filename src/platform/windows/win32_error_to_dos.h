// The one place where Win32 error codes become DOS error codes.
#pragma once

#include <cstdint>

#include "platform/dos.h"

namespace quillmar::windows {

// The kind of Win32 call that failed: a few errors mean different DOS
// conditions depending on what was asked.
enum class Win32Call : std::uint8_t { look_up, list, open, create, remove, read, write, seek, close };

// The DOS extended error for a failed Win32 call (`GetLastError`).
DosError win32_error_to_dos(unsigned long win32_error, Win32Call call);

// True for the errors by which a write stops at a full disk: DOS reports
// those as a short count, not as an error.
bool ends_write_short(unsigned long win32_error);

}  // namespace quillmar::windows
