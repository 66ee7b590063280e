/*
 * Checks how a host errno, taken together with the call that raised it, becomes a DOS error, and
 * what later steps make of that error. One table pins single pairs of errno and call. Another
 * follows device failures through to the report number that ends the run. The last two tests cover
 * the folding of precise refusals into a plain one and the choice of host errors that cut a write
 * short. The mapping is called with plain values here, so no test needs a file, a handle or a
 * set-up order.
 */
#include "platform/linux/errno_to_dos.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>

#include "errors/dos_failure.h"
#include "errors/run_error.h"

namespace quillmar::linux_host {
namespace {

// The call is part of the key because one errno can mean different things. ENOENT is
// file_not_found for open, remove and look_up but path_not_found for list and create. EBADF is
// invalid_handle for seek and close but access_denied for read and write.
TEST(ErrnoToDos, HostErrorsBecomeTheDosConditions) {
  struct Case {
    int host_error;
    HostCall call;
    DosError dos;
  };
  // Rows that share an errno belong together as a contrast, so changing one can call for a look at
  // the others. EINVAL gives invalid_function for seek, access_denied for read and write, and
  // path_not_found for create. On Linux EAGAIN and EWOULDBLOCK are the same number, so those two
  // rows differ only in their call.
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
      {ELOOP, HostCall::look_up, DosError::access_denied},
      {ENOTEMPTY, HostCall::remove, DosError::access_denied},
      {EBUSY, HostCall::remove, DosError::access_denied},
      {EFBIG, HostCall::create, DosError::cannot_make_entry},
      {EFBIG, HostCall::close, DosError::write_fault},
      {EOPNOTSUPP, HostCall::open, DosError::invalid_function},
      {EFAULT, HostCall::read, DosError::invalid_function},
      {ENOENT, HostCall::look_up, DosError::file_not_found},
      {ENOMEM, HostCall::list, DosError::insufficient_memory},
  };
  for (const Case& c : cases) {
    // A failed expectation does not stop the loop, so one run shows each row that disagrees. The
    // message gives both halves of the key, the call as its number in the enumeration.
    EXPECT_EQ(errno_to_dos(c.host_error, c.call), c.dos)
        << "errno " << c.host_error << " call " << static_cast<int>(c.call);
  }
}

// The table of device failures in docs/failures.md: each host error it
// names ends the run with that report, whatever the operation.
TEST(ErrnoToDos, DeviceFailuresAsDocumented) {
  struct Row {
    int host_error;
    ReportNumber report;
  };
  const Row rows[] = {
      {EROFS, ReportNumber::permission_denied},   {ENXIO, ReportNumber::device_unavailable},
      {ENODEV, ReportNumber::device_unavailable}, {ENOMEDIUM, ReportNumber::disk_not_ready},
      {ETIMEDOUT, ReportNumber::disk_not_ready},  {EMEDIUMTYPE, ReportNumber::disk_media_error},
      {EPIPE, ReportNumber::device_fault},        {EBADMSG, ReportNumber::device_io_error},
      {EUCLEAN, ReportNumber::device_io_error},   {EIO, ReportNumber::device_io_error},
      {ESTALE, ReportNumber::device_io_error},    {EREMOTEIO, ReportNumber::device_io_error},
      {ENOLINK, ReportNumber::device_io_error},   {ECOMM, ReportNumber::device_io_error},
      {ENOTCONN, ReportNumber::device_io_error},
  };
  // Written out by hand, so a call added to the enumeration is not tried until it is added here
  // too.
  const HostCall every_call[] = {HostCall::look_up, HostCall::list,   HostCall::open,
                                 HostCall::create,  HostCall::remove, HostCall::read,
                                 HostCall::write,   HostCall::seek,   HostCall::close};
  // Pairs each row with each call, 15 times 9 or 135 pairs. EIO, for one, becomes general_failure,
  // which must count as device level and be reported as device_io_error.
  for (const Row& row : rows) {
    for (const HostCall call : every_call) {
      const DosError dos = errno_to_dos(row.host_error, call);
      EXPECT_TRUE(is_device_level(dos)) << "errno " << row.host_error;
      EXPECT_EQ(device_level_error(dos), row.report) << "errno " << row.host_error;
    }
  }
  // A full disk outside a write and a create: the bytes a close cannot keep.
  for (const int full : {ENOSPC, EDQUOT, EFBIG}) {
    // Write is left out here because its full-disk errors also end a write short, which has its
    // own test below.
    for (const HostCall call : {HostCall::close, HostCall::read, HostCall::seek}) {
      EXPECT_EQ(device_level_error(errno_to_dos(full, call)), ReportNumber::device_fault) << full;
    }
    // For create the same three errors become cannot_make_entry, an ordinary refusal that must not
    // end the run as a device failure.
    EXPECT_FALSE(is_device_level(errno_to_dos(full, HostCall::create))) << full;
  }
}

// The other host errors of docs/failures.md, before the program's own
// rules: no room for an entry, no memory, a link loop, a sharing or lock
// violation, a refused position, a plain refusal.
TEST(ErrnoToDos, OtherHostErrorsAsDocumented) {
  EXPECT_EQ(errno_to_dos(ENOSPC, HostCall::create), DosError::cannot_make_entry);
  EXPECT_EQ(errno_to_dos(EDQUOT, HostCall::create), DosError::cannot_make_entry);
  EXPECT_EQ(errno_to_dos(ENOMEM, HostCall::open), DosError::insufficient_memory);
  EXPECT_EQ(errno_to_dos(ENOMEM, HostCall::look_up), DosError::insufficient_memory);
  EXPECT_EQ(errno_to_dos(ELOOP, HostCall::open), DosError::access_denied);
  EXPECT_EQ(errno_to_dos(ELOOP, HostCall::list), DosError::access_denied);
  EXPECT_EQ(errno_to_dos(ETXTBSY, HostCall::open), DosError::sharing_violation);
  EXPECT_EQ(errno_to_dos(EAGAIN, HostCall::open), DosError::lock_violation);
  // These three share a result only for seek; the first table has EINVAL mean something else for
  // create, read and write.
  for (const int refused_position : {EINVAL, ESPIPE, EOVERFLOW}) {
    EXPECT_EQ(errno_to_dos(refused_position, HostCall::seek), DosError::invalid_function);
  }
  for (const int refusal : {EACCES, EPERM, EISDIR, EXDEV, ENOTEMPTY, EBUSY}) {
    EXPECT_EQ(errno_to_dos(refusal, HostCall::open), DosError::access_denied) << refusal;
  }
}

// The folding loses the distinction, so code that must tell a sharing or lock violation from a
// plain refusal has to look at the error before it passes through here. Other errors, such as
// write_protected, come back unchanged.
TEST(ErrnoToDos, PreciseRefusalsAreReturnedAsAccessDenied) {
  EXPECT_EQ(returned_error(DosError::sharing_violation), DosError::access_denied);
  EXPECT_EQ(returned_error(DosError::lock_violation), DosError::access_denied);
  EXPECT_EQ(returned_error(DosError::cannot_make_entry), DosError::access_denied);
  EXPECT_EQ(returned_error(DosError::file_not_found), DosError::file_not_found);
  EXPECT_EQ(returned_error(DosError::write_protected), DosError::write_protected);
}

// The question is put to the errno and not to the mapped error, since ENOSPC and EPIPE both become
// write_fault for a write, yet only the first ends it short.
TEST(ErrnoToDos, FullDiskAndLargestFileEndAWriteShort) {
  EXPECT_TRUE(ends_write_short(ENOSPC));
  EXPECT_TRUE(ends_write_short(EFBIG));
  EXPECT_TRUE(ends_write_short(EDQUOT));
  EXPECT_FALSE(ends_write_short(EIO));
  EXPECT_FALSE(ends_write_short(EPIPE));
}

}  // namespace
}  // namespace quillmar::linux_host
