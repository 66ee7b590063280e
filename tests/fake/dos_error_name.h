// Readable names of DOS error codes, for logs and test messages.
#pragma once

#include <string>

#include "platform/dos.h"

namespace quillmar {

// The enumerator's name ("file_not_found"), or "error <n>" for a code that
// has none.
std::string dos_error_name(DosError error);

}  // namespace quillmar
