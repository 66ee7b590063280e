// Channel 1: the user list, open for binary reading.
#pragma once

#include <cstdint>

#include "errors/run_error.h"
#include "formats/channel_file.h"
#include "formats/user_record.h"
#include "platform/dos.h"

namespace quillmar {

class UserList {
 public:
  UserList(DosFiles& dos, Handle handle) : file_(dos, handle) {}

  // True once a read returned fewer bytes than a whole record.
  bool end_of_file() const { return short_read_; }
  // The offset of the next byte to read: the bytes read so far.
  std::int32_t read_position() const { return static_cast<std::int32_t>(position_); }
  // The file's length now, as the host reports it at this moment.
  std::int32_t file_length(const CallSite& site = CallSite::current()) {
    const DosResult<std::uint32_t> length = file_.dos().file_length(file_.handle());
    if (!length.ok()) raise_length_failure(length.error, site);
    return static_cast<std::int32_t>(length.value);
  }
  // The next record from the read position: 2089 bytes, fewer at the end
  // of the list (down to none). A short read is not a failure.
  void read_record(UserRecord& record, const CallSite& site = CallSite::current()) {
    const ReadResult read = file_.dos().read_at(file_.handle(), position_, record.bytes);
    if (read.seek_error != DosError::none || read.read_error != DosError::none) {
      raise_read_failure(read, site);
    }
    record.length = read.count;
    position_ += static_cast<std::uint32_t>(read.count);
    short_read_ = read.count < user_record_size;
  }
  Handle handle() const { return file_.handle(); }
  // Gives the handle back to the host.
  void close(const CallSite& site = CallSite::current());

 private:
  [[noreturn]] void raise_length_failure(DosError refused, const CallSite& site);
  [[noreturn]] void raise_read_failure(const ReadResult& read, const CallSite& site);

  ChannelFile file_;
  // Kept unsigned so that a list past 2 GiB wraps as the signed 32-bit
  // position does, without overflow.
  std::uint32_t position_ = 0;
  bool short_read_ = false;
};

}  // namespace quillmar
