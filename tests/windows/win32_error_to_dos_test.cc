/*
 * Checks the translation of Win32 error numbers into DOS errors, and which errors make a write end
 * short instead of failing. The translation depends on the host call that failed as well as on the
 * number, so the table pairs the two.
 */
#include "platform/windows/win32_error_to_dos.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

namespace quillmar::windows {
namespace {

// One failure as the host reports it and the DOS error expected for it.
struct Case {
  DWORD win32;
  HostCall call;
  // The precise error. For a sharing violation this is what extended_error gives in the platform's
  // tests, where open itself answers access_denied.
  DosError dos;
};

TEST(Win32ErrorToDos, TranslatesEachConditionOnce) {
  // ERROR_INVALID_PARAMETER stands here twice because the call decides: access_denied from a
  // write, invalid_function from a seek. A full disk likewise becomes cannot_make_entry on create
  // and write_fault on close. A new row for a number already listed should therefore differ in its
  // call.
  const std::vector<Case> cases = {
      {ERROR_FILE_NOT_FOUND, HostCall::open, DosError::file_not_found},
      {ERROR_PATH_NOT_FOUND, HostCall::open, DosError::path_not_found},
      {ERROR_ACCESS_DENIED, HostCall::create, DosError::access_denied},
      {ERROR_INVALID_HANDLE, HostCall::read, DosError::invalid_handle},
      {ERROR_INVALID_DRIVE, HostCall::look_up, DosError::invalid_drive},
      {ERROR_SHARING_VIOLATION, HostCall::open, DosError::sharing_violation},
      {ERROR_LOCK_VIOLATION, HostCall::read, DosError::lock_violation},
      {ERROR_WRITE_PROTECT, HostCall::write, DosError::write_protected},
      {ERROR_NOT_READY, HostCall::open, DosError::drive_not_ready},
      {ERROR_CRC, HostCall::read, DosError::data_error},
      {ERROR_GEN_FAILURE, HostCall::read, DosError::general_failure},
      {ERROR_FILE_EXISTS, HostCall::create, DosError::file_exists},
      {ERROR_ALREADY_EXISTS, HostCall::create, DosError::file_exists},
      {ERROR_INVALID_NAME, HostCall::open, DosError::path_not_found},
      {ERROR_DIRECTORY, HostCall::list, DosError::path_not_found},
      {ERROR_NEGATIVE_SEEK, HostCall::seek, DosError::invalid_function},
      {ERROR_INVALID_FUNCTION, HostCall::seek, DosError::invalid_function},
      {ERROR_INVALID_PARAMETER, HostCall::write, DosError::access_denied},
      {ERROR_INVALID_PARAMETER, HostCall::seek, DosError::invalid_function},
      {ERROR_DISK_FULL, HostCall::create, DosError::cannot_make_entry},
      {ERROR_HANDLE_DISK_FULL, HostCall::close, DosError::write_fault},
      {ERROR_BROKEN_PIPE, HostCall::write, DosError::write_fault},
      {ERROR_UNRECOGNIZED_MEDIA, HostCall::open, DosError::unknown_medium},
      {ERROR_FILE_CORRUPT, HostCall::read, DosError::data_error},
      {ERROR_IO_DEVICE, HostCall::write, DosError::general_failure},
      {ERROR_SEM_TIMEOUT, HostCall::read, DosError::drive_not_ready},
      {ERROR_OUTOFMEMORY, HostCall::open, DosError::insufficient_memory},
      // Numbers DOS never answers with are refusals, not DOS codes.
      {ERROR_ARENA_TRASHED, HostCall::open, DosError::access_denied},
      {ERROR_NOT_SAME_DEVICE, HostCall::remove, DosError::access_denied},
      {ERROR_CANT_ACCESS_FILE, HostCall::open, DosError::access_denied},
  };
  for (const Case& c : cases) {
    // The enum is cast to a number for the message, which with the error number identifies the
    // failing row.
    EXPECT_EQ(win32_error_to_dos(c.win32, c.call), c.dos)
        << "error " << c.win32 << " call " << static_cast<int>(c.call);
  }
}

TEST(Win32ErrorToDos, FullDiskEndsAWriteShort) {
  // Both full-disk numbers count, since Windows has two for the condition. A write fault or a
  // refusal stays an error and must not pass for a short count.
  EXPECT_TRUE(ends_write_short(ERROR_DISK_FULL));
  EXPECT_TRUE(ends_write_short(ERROR_HANDLE_DISK_FULL));
  EXPECT_FALSE(ends_write_short(ERROR_WRITE_FAULT));
  EXPECT_FALSE(ends_write_short(ERROR_ACCESS_DENIED));
}

}  // namespace
}  // namespace quillmar::windows
