/*
 * Checks how errors of the POSIX host become DOS errors, in three steps that a failing call can
 * pass through. errno_to_dos() picks the precise condition from the errno and the kind of call,
 * returned_error() narrows that to the code the program gets back, and ends_write_short() tells
 * which errors end a write short. The functions are called with plain values, so no file or real
 * failure is needed.
 */
#include "platform/posix/errno_to_dos.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace quillmar::posix {
namespace {

TEST(ErrnoToDos, HostErrorsBecomeTheDosConditions) {
  // The call is part of the key, because one errno can mean different things to DOS depending on
  // what was being done.
  struct Case {
    int host_error;
    HostCall call;
    DosError dos;
  };
  // ENOENT on open is a missing file, but on create it can only be a missing directory, since the
  // file itself need not exist. EBADF on seek or close is an unknown handle, while on read or
  // write it is a handle open in the other direction. ENOSPC is a directory entry that cannot be
  // made on create and a write fault on write.
  const Case cases[] = {
      {ENOENT, HostCall::open, DosError::file_not_found},
      {ENOENT, HostCall::remove, DosError::file_not_found},
      {ENOENT, HostCall::list, DosError::path_not_found},
      {ENOENT, HostCall::create, DosError::path_not_found},
      {ENOTDIR, HostCall::open, DosError::path_not_found},
      {ENAMETOOLONG, HostCall::create, DosError::path_not_found},
      {EACCES, HostCall::open, DosError::access_denied},
      {EPERM, HostCall::remove, DosError::access_denied},
      {EISDIR, HostCall::open, DosError::access_denied},
      {ETXTBSY, HostCall::open, DosError::sharing_violation},
      {EAGAIN, HostCall::read, DosError::lock_violation},
      {EWOULDBLOCK, HostCall::write, DosError::lock_violation},
      {EMFILE, HostCall::open, DosError::too_many_open_files},
      {ENFILE, HostCall::create, DosError::too_many_open_files},
      {ENOSPC, HostCall::create, DosError::cannot_make_entry},
      {EDQUOT, HostCall::create, DosError::cannot_make_entry},
      {ENOSPC, HostCall::write, DosError::write_fault},
      {EROFS, HostCall::create, DosError::write_protected},
      {ENOMEDIUM, HostCall::open, DosError::drive_not_ready},
      {EMEDIUMTYPE, HostCall::open, DosError::unknown_medium},
      {EIO, HostCall::read, DosError::general_failure},
      {EIO, HostCall::close, DosError::general_failure},
      {EBADF, HostCall::seek, DosError::invalid_handle},
      {EBADF, HostCall::close, DosError::invalid_handle},
      {EBADF, HostCall::read, DosError::access_denied},
      {EBADF, HostCall::write, DosError::access_denied},
      {ENOMEM, HostCall::open, DosError::insufficient_memory},
      {EINVAL, HostCall::seek, DosError::invalid_function},
      {ESPIPE, HostCall::seek, DosError::invalid_function},
      {EOVERFLOW, HostCall::seek, DosError::invalid_function},
      {EINVAL, HostCall::read, DosError::access_denied},
      {EINVAL, HostCall::write, DosError::access_denied},
      {EINVAL, HostCall::create, DosError::path_not_found},
      {EPIPE, HostCall::write, DosError::write_fault},
      {EEXIST, HostCall::create, DosError::file_exists},
      {ENOSYS, HostCall::open, DosError::invalid_function},
      {EXDEV, HostCall::remove, DosError::access_denied},
  };
  for (const Case& c : cases) {
    // The message prints both halves of the key, since rows share errno values and the number
    // alone would not tell which row failed.
    EXPECT_EQ(errno_to_dos(c.host_error, c.call), c.dos)
        << "errno " << c.host_error << " call " << static_cast<int>(c.call);
  }
}

TEST(ErrnoToDos, PreciseRefusalsAreReturnedAsAccessDenied) {
  // The first three are narrowed to access_denied; the precise code is what the extended error
  // keeps. The last two pass through unchanged, so write_protected is not folded in although it is
  // a refusal too.
  EXPECT_EQ(returned_error(DosError::sharing_violation), DosError::access_denied);
  EXPECT_EQ(returned_error(DosError::lock_violation), DosError::access_denied);
  EXPECT_EQ(returned_error(DosError::cannot_make_entry), DosError::access_denied);
  EXPECT_EQ(returned_error(DosError::file_not_found), DosError::file_not_found);
  EXPECT_EQ(returned_error(DosError::write_protected), DosError::write_protected);
}

TEST(ErrnoToDos, FullDiskAndLargestFileEndAWriteShort) {
  // These three say that the file can take no more bytes: the disk is full, the size limit is
  // reached or the quota is used up. EIO and EPIPE are faults of another kind and do not count as
  // a short end.
  EXPECT_TRUE(ends_write_short(ENOSPC));
  EXPECT_TRUE(ends_write_short(EFBIG));
  EXPECT_TRUE(ends_write_short(EDQUOT));
  EXPECT_FALSE(ends_write_short(EIO));
  EXPECT_FALSE(ends_write_short(EPIPE));
}

}  // namespace
}  // namespace quillmar::posix
