// The host file behind a DOS handle, and the handle table of them.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos.h"
#include "platform/host/handle_table.h"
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
  // The descriptor the transfers use: that of `owner`, or a standard one.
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

  // Closes the descriptor it owns; the error of the close.
  DosError close();
};

// A handle table whose handles 0, 1 and 2 stand for the host's standard
// descriptors.
HandleTable<OpenFile> standard_handle_table();

}  // namespace quillmar::linux_host
