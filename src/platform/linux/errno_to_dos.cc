#include "platform/linux/errno_to_dos.h"

#include <cerrno>

namespace quillmar::linux_host {

// The host's error numbers as the DOS error codes DOS gives the same
// condition (docs/failures.md lists them). A number DOS has no name for is a
// refusal: access_denied. EINTR falls there too: a regular file's transfers
// are made again, and only a call made while the process ends answers it.
DosError errno_to_dos(int host_error, HostCall call) {
  if (host_error == EWOULDBLOCK) host_error = EAGAIN;  // the same number on Linux
  switch (host_error) {
    case ENOENT:
      // Listing or creating, only the directory can be missing.
      return call == HostCall::list || call == HostCall::create ? DosError::path_not_found
                                                                : DosError::file_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
      return DosError::path_not_found;
    case ELOOP:
      // A link loop is an entry that cannot be opened, not a missing one.
      return DosError::access_denied;
    case EINVAL:
      switch (call) {
        case HostCall::seek:
          return DosError::invalid_function;
        case HostCall::read:
        case HostCall::write:
          return DosError::access_denied;
        default:
          // A name the file system cannot hold.
          return DosError::path_not_found;
      }
    case ESPIPE:
    case EOVERFLOW:
      // A refused position is an ordinary error, never the device-level
      // seek_error.
      return DosError::invalid_function;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY:
      return DosError::access_denied;
    case ETXTBSY:
      return DosError::sharing_violation;
    case EAGAIN:
      return DosError::lock_violation;
    case EEXIST:
      return DosError::file_exists;
    case EMFILE:
    case ENFILE:
      return DosError::too_many_open_files;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      // On a write, ends_write_short makes these a short count.
      return call == HostCall::open || call == HostCall::create ? DosError::cannot_make_entry
                                                                : DosError::write_fault;
    case EROFS:
      return DosError::write_protected;
    case ENXIO:
    case ENODEV:
      return DosError::unknown_unit;
    case ENOMEDIUM:
    case ETIMEDOUT:
      return DosError::drive_not_ready;
    case EMEDIUMTYPE:
      return DosError::unknown_medium;
    case EBADMSG:
    case EUCLEAN:
      return DosError::data_error;
    case EIO:
    case ESTALE:
    case EREMOTEIO:
    case ENOLINK:
    case ECOMM:
    case ENOTCONN:
      return DosError::general_failure;
    case EPIPE:
      return DosError::write_fault;
    case EBADF:
      // A read or write on a handle open only the other way.
      return call == HostCall::read || call == HostCall::write ? DosError::access_denied
                                                               : DosError::invalid_handle;
    case ENOMEM:
      return DosError::insufficient_memory;
    case ENOSYS:
    case EOPNOTSUPP:
    case EFAULT:
      return DosError::invalid_function;
    default:
      return DosError::access_denied;
  }
}

bool translates_to(int host_error, DosError extended) {
  for (const HostCall call :
       {HostCall::look_up, HostCall::list, HostCall::open, HostCall::create, HostCall::remove,
        HostCall::read, HostCall::write, HostCall::seek, HostCall::close}) {
    if (errno_to_dos(host_error, call) == extended) return true;
  }
  return false;
}

int typical_host_error(DosError extended) {
  switch (extended) {
    case DosError::file_not_found:
    case DosError::path_not_found:
    case DosError::no_more_files:
      return ENOENT;
    case DosError::too_many_open_files:
      return EMFILE;
    case DosError::invalid_handle:
      return EBADF;
    case DosError::insufficient_memory:
      return ENOMEM;
    case DosError::invalid_function:
    case DosError::invalid_access_code:
      return EINVAL;
    case DosError::invalid_drive:
      return ENODEV;
    case DosError::sharing_violation:
      return ETXTBSY;
    case DosError::lock_violation:
      return EAGAIN;
    case DosError::file_exists:
      return EEXIST;
    case DosError::cannot_make_entry:
      return ENOSPC;
    case DosError::write_protected:
      return EROFS;
    case DosError::drive_not_ready:
      return ENOMEDIUM;
    case DosError::unknown_medium:
      return EMEDIUMTYPE;
    case DosError::access_denied:
      return EACCES;
    default:
      return EIO;
  }
}

bool ends_write_short(int host_error) {
  return host_error == ENOSPC || host_error == EDQUOT || host_error == EFBIG;
}

}  // namespace quillmar::linux_host
