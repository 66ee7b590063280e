/*
 * Closes open files with a DOS error as the result, and fills the first handles from the process.
 */
#include "platform/windows/open_file.h"

#include <windows.h>

#include "platform/windows/win32_error_to_dos.h"

namespace quillmar::windows {

DosError OpenFile::close() {
  const unsigned long win32_error = owner.close();
  return win32_error == 0 ? DosError::none : win32_error_to_dos(win32_error, HostCall::close);
}

HandleTable<OpenFile> standard_handle_table() {
  constexpr std::array<DWORD, 3> standard{STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  HandleTable<OpenFile> table;
  for (std::size_t i = 0; i < standard.size(); ++i) {
    const HANDLE handle = ::GetStdHandle(standard[i]);
    // Only `handle` is set: `owner` stays empty, so close() reports none and leaves the process's
    // handle open.
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
      table.open_standard(static_cast<Handle>(i)).handle = handle;
  }
  return table;
}

}  // namespace quillmar::windows
