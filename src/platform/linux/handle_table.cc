/*
 * Maps DOS handles to the host files behind them, with standard handles borrowing the process's
 * descriptors and added files owning theirs.
 */
#include "platform/linux/handle_table.h"

#include <utility>

#include "platform/linux/errno_to_dos.h"

namespace quillmar::linux_host {

HandleTable::HandleTable() {
  for (int fd = 0; fd < 3; ++fd) slots_.standard(fd).fd = fd;
}

FileIdentity identity_of(const struct stat& status) { return {status.st_dev, status.st_ino}; }

DosResult<Handle> HandleTable::add(OpenFile file) {
  file.fd = file.owner.get();
  return slots_.add(std::move(file));
}

DosError HandleTable::close(Handle handle) {
  OpenFile* file = find(handle);
  if (file == nullptr) return DosError::invalid_handle;
  const int host_error = file->owner.close();
  // The slot is freed even when the host close failed, so the handle cannot be closed twice.
  slots_.release(handle);
  return host_error == 0 ? DosError::none : errno_to_dos(host_error, HostCall::close);
}

}  // namespace quillmar::linux_host
