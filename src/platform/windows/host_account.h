// The host's own words for a refused call: the host path of the file it
// concerned and Windows's system message, for the line a run's log gets.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos.h"
#include "platform/windows/host_entry.h"

namespace quillmar::windows {

// The host path of an open handle as the host spells it; `fallback` when the
// host cannot tell.
std::string handle_path(void* handle, const std::wstring& fallback);

// The host path a DOS name leads to: its directories followed on the host as
// far as they lead (host_entry.h), spelt as the host spells them, the rest of
// the name as it was given; in code page 437.
std::string name_path(std::string_view name, const HandedOutDirectories& handed_out);

// Windows's system message for a refusal with the extended error `extended`:
// that of `win32_error` when the host call's failure was what it says, else
// that of the DOS code itself, which Win32 kept as its own.
std::string reason_text(DosError extended, unsigned long win32_error);

// Windows's system message for a Win32 error, without its line end.
std::string system_message(unsigned long win32_error);

}  // namespace quillmar::windows
