// DOS handle numbers and the host files behind them.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos.h"
#include "platform/host/dos_handle_slots.h"
#include "platform/linux/file_descriptor.h"

namespace quillmar::linux_host {

// A host file as the host tells files apart: by device and inode.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity identity_of(const struct stat& status);

// Where a file's name was found: the directory and the entry in it.
struct EntryPlace {
  FileIdentity directory;
  std::string entry;
  friend bool operator==(const EntryPlace&, const EntryPlace&) = default;
};

struct OpenFile {
  int fd = -1;
  // Empty for the standard handles: their host descriptors belong to the
  // process, and the console output keeps writing to them.
  FileDescriptor owner;
  // A regular file: every transfer is a positioned host call at `position`,
  // so a seek costs nothing and the host's own offset is never consulted.
  // Other files (devices, pipes, the standard handles) use the host offset.
  bool positioned = false;
  std::uint64_t position = 0;
  // Opened for reading and writing, held open for reading until its first
  // write (write_access.h).
  bool write_access_on_demand = false;
  // The file, the DOS name it was opened under, and where that name was
  // found. Unset for the standard handles.
  FileIdentity identity;
  std::string dos_name;
  EntryPlace place;
  // Where MeasuredFiles keeps this file's measure, once it has one.
  std::optional<std::size_t> measure;
};

class HandleTable {
 public:
  // Handles 0, 1 and 2 stand for the host's standard descriptors.
  HandleTable();

  bool has_room() const { return slots_.has_room(); }
  // Takes over `file`, whose `owner` holds its descriptor, under the lowest
  // free file handle.
  DosResult<Handle> add(OpenFile file);
  // The open file of a handle, or null.
  OpenFile* find(Handle handle) { return slots_.find(handle); }
  // Gives up the handle and closes its file; the error of the close, or
  // `invalid_handle` for a handle that is not open.
  DosError close(Handle handle);

 private:
  DosHandleSlots<OpenFile> slots_;
};

}  // namespace quillmar::linux_host
