#include "formats/user_list.h"

#include <utility>

#include "console/dos_failure.h"

namespace quillmar {

UserList::UserList(UserList&& other) noexcept
    : dos_(other.dos_),
      handle_(other.handle_),
      open_(std::exchange(other.open_, false)),
      position_(other.position_),
      short_read_(other.short_read_) {}

UserList& UserList::operator=(UserList&& other) noexcept {
  std::swap(dos_, other.dos_);
  std::swap(handle_, other.handle_);
  std::swap(open_, other.open_);
  std::swap(position_, other.position_);
  std::swap(short_read_, other.short_read_);
  return *this;
}

UserList::~UserList() {
  // Only reached open when a run is torn down without its end-of-run steps.
  if (open_) dos_->close(handle_);
}

std::int32_t UserList::file_length(const CallSite& site) {
  const DosResult<std::uint32_t> length = dos_->file_length(handle_);
  if (!length.ok()) {
    raise_if_device_level(*dos_, length.error, site);
    raise_failure(error::bad_record_number, site);
  }
  return static_cast<std::int32_t>(length.value);
}

void UserList::read_record(UserRecord& record, const CallSite& site) {
  const ReadResult read =
      dos_->read_at(handle_, position_, record.bytes);
  if (read.seek_error != DosError::none) {
    raise_if_device_level(*dos_, read.seek_error, site);
    raise_failure(error::bad_record_number, site);
  }
  if (read.read_error != DosError::none) {
    raise_if_device_level(*dos_, read.read_error, site);
    raise_failure(
        sharing_or_lock_violation(*dos_) ? error::permission_denied : error::path_file_access_error,
        site);
  }
  record.length = read.count;
  position_ += static_cast<std::uint32_t>(read.count);
  short_read_ = read.count < user_record_size;
}

void UserList::close(const CallSite& site) {
  open_ = false;
  // Nothing is lost when a read-only channel fails to close; only a failing
  // device is worth a report.
  raise_if_device_level(*dos_, dos_->close(handle_), site);
}

}  // namespace quillmar
