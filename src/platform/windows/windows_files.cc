// The file services of WindowsDos.
#include <windows.h>

#include <cstdint>

#include "platform/windows/file_transfer.h"
#include "platform/windows/host_account.h"
#include "platform/windows/host_entry.h"
#include "platform/windows/win32_error_to_dos.h"
#include "platform/windows/windows_dos.h"

namespace quillmar::windows {
namespace {

// Others may read and write the file while the program has it open: the
// board keeps its user list open. A conflict is then a real one.
constexpr DWORD shared_with_others = FILE_SHARE_READ | FILE_SHARE_WRITE;

// What DOS refuses before it touches an existing entry: a directory is
// never a file, and a read-only file is not written.
// Null when nothing is refused, else the reason.
const char* refusal_of(const windows::HostEntry& host, bool for_writing) {
  if (host.is_directory()) return "a directory, which is never opened as a file";
  if (for_writing && host.is_read_only()) return "read-only: its read-only attribute is set";
  return nullptr;
}

// The host entry of an existing file for `name`.
DosResult<windows::HostEntry> existing_entry(std::string_view name,
                                             const windows::HandedOutDirectories& handed_out) {
  auto host = windows::place_on_host(name, handed_out);
  if (!host.ok()) return host;
  if (const DosError error = windows::look_up(host.value); error != DosError::none) {
    return {error, {}};
  }
  if (!host.value.exists()) return {DosError::file_not_found, {}};
  return host;
}

// The identity and length of an open disk file; nothing for another file.
bool identify(HANDLE handle, windows::FileIdentity& identity, std::uint64_t& length) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(handle, &information)) return false;
  identity = {information.dwVolumeSerialNumber,
              (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
  length = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
  return true;
}

// Whether the standard handle `which` is the disk file `identity`; with no
// `identity`, whether it is a disk file at all.
bool is_disk_file(DWORD which, const windows::FileIdentity* identity = nullptr) {
  const HANDLE handle = ::GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
      ::GetFileType(handle) != FILE_TYPE_DISK) {
    return false;
  }
  windows::FileIdentity standard;
  std::uint64_t length = 0;
  return identity == nullptr || (identify(handle, standard, length) && standard == *identity);
}

}  // namespace

const char* WindowsDos::standard_stream_file(const windows::FileIdentity& identity) {
  const bool output = is_disk_file(STD_OUTPUT_HANDLE, &identity);
  const bool error = is_disk_file(STD_ERROR_HANDLE, &identity);
  if (!output && !error) return nullptr;
  // What standard output gathered, the banner among it, never goes there.
  if (output && !output_is_run_file_) {
    output_is_run_file_ = true;
    error_kept_out_ = error_kept_out_ || is_disk_file(STD_ERROR_HANDLE);
    stream_.send_to(error_kept_out_ ? nullptr : ::GetStdHandle(STD_ERROR_HANDLE));
  }
  error_kept_out_ = error_kept_out_ || error;
  return output ? "standard output is this file" : "standard error is this file";
}

DosResult<Handle> WindowsDos::open_host_file(std::string_view name, const std::wstring& path,
                                             unsigned long access, unsigned long disposition) {
  const HostCall call = disposition == CREATE_ALWAYS ? HostCall::create : HostCall::open;
  windows::OwnedHandle handle(::CreateFileW(windows::literal_path(path).c_str(), access,
                                            shared_with_others, nullptr, disposition,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.valid())
    return calls_.failed<Handle>(windows::win32_error_to_dos(::GetLastError(), call));
  windows::OpenFile file;
  file.positioned = ::GetFileType(handle.get()) == FILE_TYPE_DISK;
  std::uint64_t length = 0;
  if (file.positioned) identify(handle.get(), file.identity, length);
  // Console text would land in it.
  if (file.positioned) {
    if (const char* refused = standard_stream_file(file.identity)) {
      return calls_.failed<Handle>(DosError::access_denied, refused);
    }
  }
  file.path = path;
  file.dos_name = name;
  file.handle = handle.get();
  file.owner = std::move(handle);
  auto added = files_.add(std::move(file));
  if (!added.ok()) return calls_.failed<Handle>(added.error);
  // A file opened for writing alone, or made, is the listing, the last file
  // a run opens, or a list just made: the run's files are known, and console
  // text may go out on the clock again.
  if ((access & GENERIC_READ) == 0 || disposition != OPEN_EXISTING) stream_.stop_holding();
  return added;
}

DosResult<Handle> WindowsDos::open(std::string_view name, Access access) {
  calls_.concern().name(name);
  DWORD desired = 0;
  switch (access) {
    case Access::read_only:
      desired = GENERIC_READ;
      break;
    case Access::write_only:
      desired = GENERIC_WRITE;
      break;
    case Access::read_write:
      desired = GENERIC_READ | GENERIC_WRITE;
      break;
    default:
      return calls_.failed<Handle>(DosError::invalid_access_code);
  }
  if (!files_.has_room()) return calls_.failed<Handle>(DosError::too_many_open_files);
  const auto host = existing_entry(name, handed_out_);
  if (!host.ok()) return calls_.failed<Handle>(host.error);
  if (const char* refused = refusal_of(host.value, access != Access::read_only)) {
    return calls_.failed<Handle>(DosError::access_denied, refused);
  }
  return open_host_file(name, host.value.path(), desired, OPEN_EXISTING);
}

DosResult<Handle> WindowsDos::create(std::string_view name) {
  calls_.concern().name(name);
  if (!files_.has_room()) return calls_.failed<Handle>(DosError::too_many_open_files);
  auto host = windows::place_on_host(name, handed_out_);
  if (!host.ok()) return calls_.failed<Handle>(host.error);
  // A device is never made a file of.
  if (windows::is_device_name(host.value.part)) {
    return calls_.failed<Handle>(DosError::access_denied, "a device name, never made a file of");
  }
  if (const DosError error = windows::look_up(host.value); error != DosError::none) {
    return calls_.failed<Handle>(error);
  }
  // An existing entry is replaced under its own host name.
  if (host.value.exists()) {
    if (const char* refused = refusal_of(host.value, true)) {
      return calls_.failed<Handle>(DosError::access_denied, refused);
    }
  }
  return open_host_file(name, host.value.path(), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
}

DosError WindowsDos::close(Handle handle) {
  // The account names the file by the path it was opened under.
  calls_.concern().host_path(host_path(handle));
  const DosError error = files_.close(handle);
  return error == DosError::none ? error : calls_.note_error(error);
}

DosResult<std::size_t> WindowsDos::write(Handle handle, std::span<const char> bytes) {
  calls_.concern().handle(handle);
  windows::OpenFile* file = files_.find(handle);
  if (file == nullptr) return calls_.failed<std::size_t>(DosError::invalid_handle);
  const auto put = windows::write_file(*file, bytes);
  if (!put.ok()) return calls_.failed<std::size_t>(put.error);
  if (put.value < bytes.size()) {
    // A full disk, or the largest file allowed: not an error, but the host
    // has its reason.
    const DWORD win32_error = ::GetLastError();
    calls_.note_account([&] {
      return windows::system_message(windows::ends_write_short(win32_error) ? win32_error
                                                                            : ERROR_DISK_FULL);
    });
  }
  return put;
}

DosResult<std::uint32_t> WindowsDos::seek_to_end(Handle handle) {
  calls_.concern().handle(handle);
  windows::OpenFile* file = files_.find(handle);
  if (file == nullptr) return calls_.failed<std::uint32_t>(DosError::invalid_handle);
  const auto at = windows::seek_file_to_end(*file);
  return calls_.noted(at);
}

ReadResult WindowsDos::read_at(Handle handle, std::uint32_t position, std::span<char> into) {
  calls_.concern().handle(handle);
  windows::OpenFile* file = files_.find(handle);
  if (file == nullptr) return {.seek_error = calls_.note_error(DosError::invalid_handle)};
  if (const auto at = windows::seek_file(*file, position); !at.ok()) {
    return {.seek_error = calls_.note_error(at.error)};
  }
  const auto got = windows::read_file(*file, into);
  if (!got.ok()) return {.read_error = calls_.note_error(got.error)};
  return {.count = got.value};
}

DosResult<std::uint32_t> WindowsDos::file_length(Handle handle) {
  calls_.concern().handle(handle);
  windows::OpenFile* file = files_.find(handle);
  if (file == nullptr) return calls_.failed<std::uint32_t>(DosError::invalid_handle);
  const auto length = windows::file_size(*file);
  if (!length.ok()) return calls_.failed<std::uint32_t>(length.error);
  // Only a disk file may be deleted.
  if (file->positioned) {
    if (!file->measure) file->measure = measured_.measure_for(file->dos_name, file->path);
    measured_.note(*file->measure, file->identity, length.value);
  }
  return length;
}

bool WindowsDos::same_file(Handle a, Handle b) {
  const windows::OpenFile* first = files_.find(a);
  const windows::OpenFile* second = files_.find(b);
  return first != nullptr && second != nullptr && first->positioned && second->positioned &&
         first->identity == second->identity;
}

DosError WindowsDos::remove(std::string_view name) {
  calls_.concern().name(name);
  const auto host = existing_entry(name, handed_out_);
  if (!host.ok()) return calls_.note_error(host.error);
  if (const char* refused = refusal_of(host.value, true)) {
    return calls_.note_error(DosError::access_denied, refused);
  }
  // A file measured under this name or at this place is deleted only while
  // it is still the file measured, with the length measured; the handle that
  // was checked is the one the deletion goes through.
  const std::wstring path = host.value.path();
  if (measured_.concern(name, path)) {
    const windows::OwnedHandle now(
        ::CreateFileW(windows::literal_path(path).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!now.valid()) {
      return calls_.note_error(windows::win32_error_to_dos(::GetLastError(), HostCall::remove));
    }
    windows::FileIdentity identity;
    std::uint64_t length = 0;
    if (!identify(now.get(), identity, length) ||
        !measured_.may_delete(name, path, identity, length)) {
      return calls_.note_error(DosError::access_denied,
                               "changed since its length was measured: not deleted");
    }
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (!::SetFileInformationByHandle(now.get(), FileDispositionInfo, &disposition,
                                      sizeof disposition)) {
      return calls_.note_error(windows::win32_error_to_dos(::GetLastError(), HostCall::remove));
    }
    return DosError::none;
  }
  if (!::DeleteFileW(windows::literal_path(path).c_str())) {
    return calls_.note_error(windows::win32_error_to_dos(::GetLastError(), HostCall::remove));
  }
  return DosError::none;
}

}  // namespace quillmar::windows
