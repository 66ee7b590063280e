/*
 * Null is the one mark of owning nothing, so a handle moved away or closed is not closed again.
 */
#include "platform/windows/native_handle.h"

#include <windows.h>

namespace quillmar::windows {

OwnedHandle::OwnedHandle(NativeHandle handle)
    : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}

OwnedHandle& OwnedHandle::operator=(OwnedHandle&& other) noexcept {
  if (this != &other) {
    // The handle held until now is closed first, and its close error is dropped.
    close();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

unsigned long OwnedHandle::close() {
  if (handle_ == nullptr) return 0;
  const BOOL closed = ::CloseHandle(std::exchange(handle_, nullptr));
  return closed ? 0 : ::GetLastError();
}

}  // namespace quillmar::windows
