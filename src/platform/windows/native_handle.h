// Ownership of one Win32 handle.
#pragma once

#include <utility>

namespace quillmar::windows {

// A Win32 HANDLE, spelled without the Windows headers so that the
// platform's interface stays free of them.
using NativeHandle = void*;

// Closes its handle when it goes; move-only.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  // Takes `handle` over; INVALID_HANDLE_VALUE and null own nothing.
  explicit OwnedHandle(NativeHandle handle);
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept;
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { close(); }

  NativeHandle get() const { return handle_; }
  bool valid() const { return handle_ != nullptr; }

  // Closes the handle; 0, or the Win32 error of the close. Closing again
  // does nothing and reports 0.
  unsigned long close();

 private:
  NativeHandle handle_ = nullptr;
};

}  // namespace quillmar::windows
