// The one place where host error numbers become DOS error codes.
#pragma once

#include "platform/dos.h"
#include "platform/host/host_call.h"
#include "platform/host/returned_error.h"

namespace quillmar::linux_host {

using quillmar::HostCall;

// The DOS extended error for a failed host call. The code the call itself
// returns is `returned_error` of it (returned_error.h).
DosError errno_to_dos(int host_error, HostCall call);

// Whether a failed host call of some kind answers `host_error` with the
// DOS code `extended`: so `host_error` is the host's reason for it.
bool translates_to(int host_error, DosError extended);

// The host error that a DOS condition stands for where no host call gave
// one (the program's own refusals, such as a directory opened as a file).
int typical_host_error(DosError extended);

// True for the host errors by which a write stops at a full disk or at the
// largest file allowed: DOS reports those as a short count, not as an error.
bool ends_write_short(int host_error);

}  // namespace quillmar::linux_host
