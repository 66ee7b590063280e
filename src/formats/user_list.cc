#include "formats/user_list.h"

#include "errors/dos_failure.h"

namespace quillmar {

void UserList::raise_length_failure(DosError refused, const CallSite& site) {
  raise_if_device_level(file_.dos(), refused, site);
  raise_refusal(file_.dos(), ReportNumber::bad_record_number, site);
}

void UserList::raise_read_failure(const ReadResult& read, const CallSite& site) {
  if (read.seek_error != DosError::none) {
    raise_if_device_level(file_.dos(), read.seek_error, site);
    raise_refusal(file_.dos(), ReportNumber::bad_record_number, site);
  }
  raise_if_device_level(file_.dos(), read.read_error, site);
  raise_access_refusal(file_.dos(), site);
}

void UserList::close(const CallSite& site) {
  // Nothing is lost when a read-only channel fails to close; only a failing
  // device is worth a report.
  const DosError closed = file_.close();
  raise_if_device_level(file_.dos(), closed, site);
}

}  // namespace quillmar
