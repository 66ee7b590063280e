// The Win32 file behind a DOS handle, and the handle table of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos.h"
#include "platform/host/handle_table.h"
#include "platform/windows/native_handle.h"

namespace quillmar::windows {

// A disk file as Windows tells files apart: its volume and its file index.
struct FileIdentity {
  std::uint32_t volume = 0;
  std::uint64_t index = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct OpenFile {
  // The handle the transfers use: that of `owner`, or a standard one.
  NativeHandle handle = nullptr;
  // Empty for the standard handles: they belong to the process, and the
  // console output keeps writing to them.
  OwnedHandle owner;
  // A disk file: every transfer names its offset, so a seek costs nothing
  // and the handle's own file pointer is never consulted. Other files (the
  // console, pipes, devices) use the file pointer where they have one.
  bool positioned = false;
  std::uint64_t position = 0;
  // A disk file's identity, the host path it was opened under and the DOS
  // name that led there.
  FileIdentity identity;
  std::wstring path;
  std::string dos_name;
  // Where MeasuredFiles keeps this file's measure, once it has one.
  std::optional<std::size_t> measure;

  // Closes the handle it owns; the error of the close.
  DosError close();
};

// A handle table whose handles 0, 1 and 2 stand for the process's standard
// handles, those it has.
HandleTable<OpenFile> standard_handle_table();

}  // namespace quillmar::windows
