// DOS's handle table, the same on every host: a process table of 20
// handles, 0 to 4 for the standard devices, files under the lowest free
// number from 5 up.
//
// Each host keeps its own record of an open file in it. `OpenFile` is
// default-constructible and movable, and `DosError OpenFile::close()`
// closes the host file the record owns (none for a standard handle) and
// answers with the DOS error of the close.
#pragma once

#include <array>
#include <optional>
#include <utility>

#include "platform/dos.h"

namespace quillmar {

template <class OpenFile>
class HandleTable {
 public:
  static constexpr Handle capacity = 20;
  static constexpr Handle first_file = 5;

  bool has_room() const {
    for (Handle h = first_file; h < capacity; ++h) {
      if (!slots_[h]) return true;
    }
    return false;
  }
  // Takes over `file` under the lowest free file handle.
  DosResult<Handle> add(OpenFile file) {
    for (Handle h = first_file; h < capacity; ++h) {
      if (slots_[h]) continue;
      slots_[h].emplace(std::move(file));
      return {DosError::none, h};
    }
    return {DosError::too_many_open_files, 0};
  }
  // The open file of a handle, or null.
  OpenFile* find(Handle handle) {
    if (handle >= capacity || !slots_[handle]) return nullptr;
    return &*slots_[handle];
  }
  // Closes the file of a handle and gives the handle back, also when the close
  // fails; the error of the close, or `invalid_handle` for a handle that is
  // not open.
  DosError close(Handle handle) {
    OpenFile* file = find(handle);
    if (file == nullptr) return DosError::invalid_handle;
    const DosError error = file->close();
    slots_[handle].reset();
    return error;
  }
  // The record of a standard handle, open from now on: the host fills it in
  // when it makes the table.
  OpenFile& open_standard(Handle handle) { return slots_[handle].emplace(); }

 private:
  std::array<std::optional<OpenFile>, capacity> slots_;
};

}  // namespace quillmar
