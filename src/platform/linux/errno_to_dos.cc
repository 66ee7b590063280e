#include "platform/linux/errno_to_dos.h"

#include <cerrno>

namespace quillmar::linux_host {

// host error                     DOS extended error
// -----------------------------  --------------------------------------------
// EINTR                          access_denied, as anything else: only a
//                                call made while the process is ending
//                                answers it here, a device's transfer or a
//                                look-up (interrupted.h); a regular file's
//                                transfers are made again until they answer
// ENOENT                         file_not_found; path_not_found when listing a
//                                directory or creating (only the directory
//                                can be missing then). A missing directory
//                                of a path is found by the resolver before
//                                any call is made.
// ENOTDIR ENAMETOOLONG           path_not_found
// ELOOP                          access_denied: a link loop is an entry that
//                                cannot be opened, not a missing one
// EINVAL                         invalid_function on a seek; access_denied
//                                on a read or write (a file that does not
//                                take that transfer, such as a cut through
//                                a handle open for reading); path_not_found
//                                for a name the file system cannot hold
// ESPIPE EOVERFLOW               invalid_function (no position, or one past
//                                32 bits): a refused position, which DOS
//                                answers as an ordinary error, never as the
//                                device-level seek_error
// EACCES EPERM EISDIR            access_denied
// ENOTEMPTY EBUSY                access_denied
// ETXTBSY                        sharing_violation (a running program)
// EAGAIN EWOULDBLOCK             lock_violation (a mandatory lock)
// EEXIST                         file_exists
// EMFILE ENFILE                  too_many_open_files
// ENOSPC EDQUOT EFBIG            cannot_make_entry on open and create (a full
//                                directory); a short count on a write (see
//                                ends_write_short); write_fault otherwise
// The device-level conditions (19 to 31), which the program reports as
// device failures:
// EROFS                          write_protected (a read-only file system)
// ENXIO ENODEV                   unknown_unit (no such device behind the
//                                name)
// ENOMEDIUM ETIMEDOUT            drive_not_ready (no medium in the drive, a
//                                network disk that does not answer)
// EMEDIUMTYPE                    unknown_medium
// EBADMSG EUCLEAN                data_error (the file system finds its data
//                                damaged)
// EIO ESTALE                     general_failure: the host does not say
//                                whether the medium or the data failed, or
//                                the file is gone from under its handle
// EREMOTEIO ENOLINK ECOMM        general_failure: a network or user-space
// ENOTCONN                       file system lost its server
// EPIPE                          write_fault (the reader has gone)
// EBADF                          access_denied on a read or write: the
//                                handle is open, but not in that direction;
//                                invalid_handle otherwise
// ENOMEM                         insufficient_memory
// ENOSYS EOPNOTSUPP EFAULT       invalid_function
// anything else                  access_denied: a refusal we cannot name
DosError errno_to_dos(int host_error, HostCall call) {
  if (host_error == EWOULDBLOCK) host_error = EAGAIN;  // the same number on Linux
  switch (host_error) {
    case ENOENT:
      return call == HostCall::list || call == HostCall::create ? DosError::path_not_found
                                                                : DosError::file_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
      return DosError::path_not_found;
    case ELOOP:
      return DosError::access_denied;
    case EINVAL:
      switch (call) {
        case HostCall::seek:
          return DosError::invalid_function;
        case HostCall::read:
        case HostCall::write:
          return DosError::access_denied;
        default:
          return DosError::path_not_found;
      }
    case ESPIPE:
    case EOVERFLOW:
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
