#include "platform/windows/handle_table.h"

#include <windows.h>

#include <utility>

#include "platform/windows/win32_error_to_dos.h"

namespace quillmar::windows {

HandleTable::HandleTable() {
  constexpr std::array<DWORD, 3> standard{STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (std::size_t i = 0; i < standard.size(); ++i) {
    const HANDLE handle = ::GetStdHandle(standard[i]);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) slots_[i].emplace().handle = handle;
  }
}

bool HandleTable::has_room() const {
  for (Handle h = first_file; h < capacity; ++h) {
    if (!slots_[h]) return true;
  }
  return false;
}

DosResult<Handle> HandleTable::add(OpenFile file) {
  for (Handle h = first_file; h < capacity; ++h) {
    if (slots_[h]) continue;
    file.handle = file.owner.get();
    slots_[h].emplace(std::move(file));
    return {DosError::none, h};
  }
  return {DosError::too_many_open_files, 0};
}

OpenFile* HandleTable::find(Handle handle) {
  if (handle >= capacity || !slots_[handle]) return nullptr;
  return &*slots_[handle];
}

DosError HandleTable::close(Handle handle) {
  OpenFile* file = find(handle);
  if (file == nullptr) return DosError::invalid_handle;
  const unsigned long win32_error = file->owner.close();
  slots_[handle].reset();
  return win32_error == 0 ? DosError::none : win32_error_to_dos(win32_error, HostCall::close);
}

}  // namespace quillmar::windows
