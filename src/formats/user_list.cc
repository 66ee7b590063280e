#include "formats/user_list.h"

#include "errors/dos_failure.h"

namespace quillmar {

std::int32_t UserList::file_length(const CallSite& site) {
  const DosResult<std::uint32_t> length = file_.dos().file_length(file_.handle());
  if (!length.ok()) {
    raise_if_device_level(file_.dos(), length.error, site);
    raise_failure(error::bad_record_number, site);
  }
  return static_cast<std::int32_t>(length.value);
}

void UserList::read_record(UserRecord& record, const CallSite& site) {
  const ReadResult read = file_.dos().read_at(file_.handle(), position_, record.bytes);
  if (read.seek_error != DosError::none) {
    raise_if_device_level(file_.dos(), read.seek_error, site);
    raise_failure(error::bad_record_number, site);
  }
  if (read.read_error != DosError::none) {
    raise_if_device_level(file_.dos(), read.read_error, site);
    raise_access_refusal(file_.dos(), site);
  }
  record.length = read.count;
  position_ += static_cast<std::uint32_t>(read.count);
  short_read_ = read.count < user_record_size;
}

void UserList::close(const CallSite& site) {
  // Nothing is lost when a read-only channel fails to close; only a failing
  // device is worth a report.
  const DosError closed = file_.close();
  raise_if_device_level(file_.dos(), closed, site);
}

}  // namespace quillmar
