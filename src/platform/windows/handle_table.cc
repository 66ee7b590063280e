/*
 * Fills the first three slots with the process's standard handles, then hands out and takes back
 * DOS handles for opened files.
 */
#include "platform/windows/handle_table.h"

#include <windows.h>

#include <utility>

#include "platform/windows/win32_error_to_dos.h"

namespace quillmar::windows {

HandleTable::HandleTable() {
  constexpr std::array<DWORD, 3> standard{STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (std::size_t i = 0; i < standard.size(); ++i) {
    const HANDLE handle = ::GetStdHandle(standard[i]);
    // Only `handle` is set, not `owner`; a missing standard handle leaves its slot as it was.
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
      slots_.standard(static_cast<Handle>(i)).handle = handle;
  }
}

DosResult<Handle> HandleTable::add(OpenFile file) {
  file.handle = file.owner.get();
  return slots_.add(std::move(file));
}

DosError HandleTable::close(Handle handle) {
  OpenFile* file = find(handle);
  if (file == nullptr) return DosError::invalid_handle;
  // The slot is released even when the host's close fails, so the DOS handle is gone either way.
  const unsigned long win32_error = file->owner.close();
  slots_.release(handle);
  return win32_error == 0 ? DosError::none : win32_error_to_dos(win32_error, HostCall::close);
}

}  // namespace quillmar::windows
