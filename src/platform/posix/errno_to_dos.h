// The one place where host error numbers become DOS error codes.
#pragma once

#include "platform/dos.h"

namespace quillmar::posix {

// The kind of host call that failed: a few host errors mean different DOS
// conditions depending on what was asked.
enum class HostCall : std::uint8_t {
  look_up,
  list,
  open,
  create,
  remove,
  read,
  write,
  seek,
  close
};

// The DOS extended error for a failed host call. The code the call itself
// returns is `returned_error` of it.
DosError errno_to_dos(int host_error, HostCall call);

// What a DOS call returns for a condition whose extended error is more
// precise: sharing and lock violations and a full directory are all refused
// as access denied; the program asks for the extended error to tell them
// apart.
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

// True for the host errors by which a write stops at a full disk or at the
// largest file allowed: DOS reports those as a short count, not as an error.
bool ends_write_short(int host_error);

}  // namespace quillmar::posix
