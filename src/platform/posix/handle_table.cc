/*
 * Hands out DOS handles as indexes into a fixed row of slots, where an empty slot is a free
 * handle. The constructor fills 0 to 2 with the host descriptors of the same numbers, and add
 * gives out the lowest free handle from first_file on.
 */
#include "platform/posix/handle_table.h"

#include <utility>

#include "platform/posix/errno_to_dos.h"

namespace quillmar::posix {

HandleTable::HandleTable() {
  for (int fd = 0; fd < 3; ++fd) slots_[fd].emplace().fd = fd;
}

bool HandleTable::has_room() const {
  for (Handle h = first_file; h < capacity; ++h) {
    if (!slots_[h]) return true;
  }
  return false;
}

FileIdentity identity_of(const struct stat& status) { return {status.st_dev, status.st_ino}; }

DosResult<Handle> HandleTable::add(OpenFile file) {
  for (Handle h = first_file; h < capacity; ++h) {
    if (slots_[h]) continue;
    file.fd = file.owner.get();
    slots_[h].emplace(std::move(file));
    return {DosError::none, h};
  }
  return {DosError::too_many_open_files, 0};
}

DosError HandleTable::close(Handle handle) {
  OpenFile* file = find(handle);
  if (file == nullptr) return DosError::invalid_handle;
  const int host_error = file->owner.close();
  // The slot is freed even when the host's close failed, so the handle is gone either way.
  slots_[handle].reset();
  return host_error == 0 ? DosError::none : errno_to_dos(host_error, HostCall::close);
}

}  // namespace quillmar::posix
