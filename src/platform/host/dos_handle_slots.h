// DOS's handle numbering, the same on every host: a process table of 20
// handles, 0 to 4 for the standard devices, files under the lowest free
// number from 5 up. Each platform keeps its own open-file record in it.
#pragma once

#include <array>
#include <optional>
#include <utility>

#include "platform/dos.h"

namespace quillmar {

template <class OpenFile>
class DosHandleSlots {
 public:
  static constexpr Handle capacity = 20;
  static constexpr Handle first_file = 5;

  bool has_room() const {
    for (Handle h = first_file; h < capacity; ++h) {
      if (!slots_[h]) return true;
    }
    return false;
  }
  // Puts `file` under the lowest free file handle.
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
  // A standard handle, set up when the table is made.
  OpenFile& standard(Handle handle) { return slots_[handle].emplace(); }
  void release(Handle handle) { slots_[handle].reset(); }

 private:
  std::array<std::optional<OpenFile>, capacity> slots_;
};

}  // namespace quillmar
