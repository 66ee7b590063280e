// How the program reads a refusal from the platform: device-level conditions
// and sharing or lock violations mean the same thing to every operation.
#pragma once

#include <cstdint>

#include "errors/run_error.h"
#include "platform/dos.h"

namespace quillmar {

// The error number of a device-level condition (19 to 31): what the disk or
// device failed with. Every file of the program lies on a disk.
ReportNumber device_level_error(DosError e);

// Whether the last refusal was a sharing or lock violation. Only DOS 3 and
// later can tell; earlier versions never report one.
bool sharing_or_lock_violation(DosFiles& dos);

// Ends the operation with `number` for the refusal the platform has just
// answered (or the write it has just cut short): the host's account of it
// goes with the failure.
[[noreturn]] void raise_refusal(DosFiles& dos, ReportNumber number, const CallSite& site);

// A device-level condition ends the operation with its own error number,
// whatever the operation; nothing is retried and nothing asked of the user.
// Returns when `e` is an ordinary refusal, for the operation's own rules.
void raise_if_device_level(DosFiles& dos, DosError e, const CallSite& site);

// An ordinary refusal of access to a file: "Permission denied" for a sharing
// or lock violation, "Path/File access error" for any other.
[[noreturn]] void raise_access_refusal(DosFiles& dos, const CallSite& site);

}  // namespace quillmar
