// The open file of a channel: move-only, given back once.
#pragma once

#include <utility>

#include "platform/dos.h"

namespace quillmar {

class ChannelFile {
 public:
  ChannelFile(DosFiles& dos, Handle handle) : dos_(&dos), handle_(handle) {}
  ChannelFile(const ChannelFile&) = delete;
  ChannelFile& operator=(const ChannelFile&) = delete;
  ChannelFile(ChannelFile&& other) noexcept
      : dos_(other.dos_), handle_(other.handle_), open_(std::exchange(other.open_, false)) {}
  ChannelFile& operator=(ChannelFile&& other) noexcept {
    std::swap(dos_, other.dos_);
    std::swap(handle_, other.handle_);
    std::swap(open_, other.open_);
    return *this;
  }
  // Only reached open when a run is torn down without its end-of-run steps,
  // where there is nobody left to tell of a failed close.
  ~ChannelFile() {
    if (open_) dos_->close(handle_);
  }

  DosFiles& dos() const { return *dos_; }
  Handle handle() const { return handle_; }
  bool is_open() const { return open_; }

  // Gives the handle back to the host; the error of that close, if any.
  DosError close() {
    if (!open_) return DosError::none;
    open_ = false;
    return dos_->close(handle_);
  }

 private:
  DosFiles* dos_;
  Handle handle_;
  bool open_ = true;
};

}  // namespace quillmar
