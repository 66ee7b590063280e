// What a DOS call returns for a condition whose extended error is more
// precise.
#pragma once

#include "platform/dos.h"

namespace quillmar {

// Sharing and lock violations and a full directory are all refused as
// access denied; the program asks for the extended error to tell them
// apart. Every other condition is returned as it is.
constexpr DosError returned_error(DosError extended) {
  switch (extended) {
    case DosError::sharing_violation:
    case DosError::lock_violation:
    case DosError::cannot_make_entry:
      return DosError::access_denied;
    default:
      return extended;
  }
}

}  // namespace quillmar
