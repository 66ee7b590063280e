// Ownership of one host file descriptor.
#pragma once

#include <utility>

namespace quillmar::linux_host {

// Closes its descriptor when it goes; move-only.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { close(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

  // Closes the descriptor; 0, or the host error of the close. Closing again
  // does nothing and reports 0.
  int close();

 private:
  int fd_ = -1;
};

}  // namespace quillmar::linux_host
