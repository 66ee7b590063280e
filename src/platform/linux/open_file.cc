/*
 * Turns host stat data and close errors into the forms the DOS handles use, and fills their
 * table's standard entries.
 */
#include "platform/linux/open_file.h"

#include "platform/linux/errno_to_dos.h"

namespace quillmar::linux_host {

FileIdentity identity_of(const struct stat& status) { return {status.st_dev, status.st_ino}; }

DosError OpenFile::close() {
  // `fd` keeps its old number here, so for an owned file no transfer may follow.
  const int host_error = owner.close();
  return host_error == 0 ? DosError::none : errno_to_dos(host_error, HostCall::close);
}

HandleTable<OpenFile> standard_handle_table() {
  HandleTable<OpenFile> table;
  for (int fd = 0; fd < 3; ++fd) table.open_standard(fd).fd = fd;
  return table;
}

}  // namespace quillmar::linux_host
