#include "platform/windows/file_transfer.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "platform/host/dos_positions.h"
#include "platform/host/length_by_seeks.h"
#include "platform/windows/win32_error_to_dos.h"

namespace quillmar::windows {
namespace {

// One call moves at most this much, whatever was asked.
constexpr std::size_t largest_transfer = 1 << 30;

DWORD transfer_size(std::size_t count) {
  return static_cast<DWORD>(std::min(count, largest_transfer));
}

OVERLAPPED at_offset(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

DosResult<std::uint32_t> move_pointer(HANDLE handle, std::int64_t offset, DWORD method) {
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  LARGE_INTEGER at{};
  if (!::SetFilePointerEx(handle, distance, &at, method)) {
    return {win32_error_to_dos(::GetLastError(), HostCall::seek), 0};
  }
  if (static_cast<std::uint64_t>(at.QuadPart) > dos_position_limit) {
    return {DosError::invalid_function, 0};
  }
  return {DosError::none, static_cast<std::uint32_t>(at.QuadPart)};
}

DosResult<std::uint32_t> handle_size(HANDLE handle) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(handle, &size)) {
    return {win32_error_to_dos(::GetLastError(), HostCall::seek), 0};
  }
  if (static_cast<std::uint64_t>(size.QuadPart) > dos_position_limit) {
    return {DosError::invalid_function, 0};
  }
  return {DosError::none, static_cast<std::uint32_t>(size.QuadPart)};
}

// The end of a pipe whose writer has gone, and the end of a file, are the
// end of the data, not a failure.
bool is_end_of_data(DWORD win32_error) {
  return win32_error == ERROR_HANDLE_EOF || win32_error == ERROR_BROKEN_PIPE;
}

DosError cut(OpenFile& file) {
  if (file.positioned) {
    LARGE_INTEGER distance{};
    distance.QuadPart = static_cast<LONGLONG>(file.position);
    if (!::SetFilePointerEx(file.handle, distance, nullptr, FILE_BEGIN)) {
      return win32_error_to_dos(::GetLastError(), HostCall::write);
    }
  } else if (::GetFileType(file.handle) != FILE_TYPE_DISK) {
    // Devices and pipes have no length to cut, and DOS does nothing for
    // them either.
    return DosError::none;
  }
  if (!::SetEndOfFile(file.handle)) return win32_error_to_dos(::GetLastError(), HostCall::write);
  return DosError::none;
}

}  // namespace

DosResult<std::size_t> read_file(OpenFile& file, std::span<char> into) {
  const std::size_t wanted =
      file.positioned ? room_before_position_limit(file.position, into.size()) : into.size();
  std::size_t done = 0;
  // A disk file comes short only at its end, so a whole record costs one
  // call; a pipe or device answers once with what it has. An error after
  // part of the bytes (a bad block) is that error: only the end makes a read
  // short.
  while (done < wanted) {
    OVERLAPPED at = at_offset(file.position + done);
    DWORD got = 0;
    if (!::ReadFile(file.handle, into.data() + done, transfer_size(wanted - done), &got,
                    file.positioned ? &at : nullptr)) {
      const DWORD error = ::GetLastError();
      if (is_end_of_data(error)) break;
      return {win32_error_to_dos(error, HostCall::read), 0};
    }
    done += got;
    if (got == 0 || !file.positioned) break;
  }
  if (file.positioned) file.position += done;
  return {DosError::none, done};
}

DosResult<std::size_t> write_file(OpenFile& file, std::span<const char> bytes) {
  if (bytes.empty()) return {cut(file), 0};
  const std::size_t wanted =
      file.positioned ? room_before_position_limit(file.position, bytes.size()) : bytes.size();
  std::size_t done = 0;
  while (done < wanted) {
    OVERLAPPED at = at_offset(file.position + done);
    DWORD put = 0;
    if (!::WriteFile(file.handle, bytes.data() + done, transfer_size(wanted - done), &put,
                     file.positioned ? &at : nullptr)) {
      const DWORD error = ::GetLastError();
      if (ends_write_short(error)) {
        done += put;
        break;
      }
      // The bytes before the error are on the disk; the write is the error.
      if (file.positioned) file.position += done;
      return {win32_error_to_dos(error, HostCall::write), 0};
    }
    if (put == 0) break;
    done += put;
  }
  if (file.positioned) file.position += done;
  return {DosError::none, done};
}

DosResult<std::uint32_t> seek_file(OpenFile& file, std::uint32_t position) {
  if (!file.positioned) return move_pointer(file.handle, position, FILE_BEGIN);
  file.position = position;
  return {DosError::none, position};
}

DosResult<std::uint32_t> seek_file_to_end(OpenFile& file) {
  if (!file.positioned) return move_pointer(file.handle, 0, FILE_END);
  const auto size = handle_size(file.handle);
  if (size.ok()) file.position = size.value;
  return size;
}

DosResult<std::uint32_t> file_size(OpenFile& file) {
  if (file.positioned) return handle_size(file.handle);
  return length_by_seeks([&](std::uint32_t offset, SeekFrom from) {
    // As SeekFrom counts.
    constexpr std::array<DWORD, 3> method{FILE_BEGIN, FILE_CURRENT, FILE_END};
    return move_pointer(file.handle, offset, method[static_cast<std::size_t>(from)]);
  });
}

}  // namespace quillmar::windows
