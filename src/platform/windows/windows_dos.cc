// The process services of WindowsDos.
#include "platform/windows/windows_dos.h"

#include <windows.h>

#include "platform/windows/command_line.h"
#include "platform/windows/host_account.h"
#include "platform/windows/host_entry.h"
#include "platform/windows/process_state.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_error_to_dos.h"

namespace quillmar::windows {
namespace {

// The tail of the command line as the operator typed it (command_line.h).
Bytes tail_of_command_line() {
  return windows::cp437_from_wide(windows::command_tail_of(::GetCommandLineW()));
}

std::wstring current_host_directory() {
  const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  std::wstring current(size, L'\0');
  current.resize(::GetCurrentDirectoryW(size, current.data()));
  return current;
}

}  // namespace

WindowsDos::WindowsDos() : WindowsDos(tail_of_command_line()) {}

WindowsDos::WindowsDos(Bytes command_tail) : tail_(std::move(command_tail)) {}

Bytes WindowsDos::command_tail() { return tail_; }

Bytes WindowsDos::name_path(std::string_view name) { return windows::name_path(name, handed_out_); }

std::string WindowsDos::last_error_reason(DosError extended) {
  return windows::reason_text(extended, ::GetLastError());
}

Bytes WindowsDos::host_path(Handle handle) {
  const windows::OpenFile* file = files_.find(handle);
  if (file == nullptr) return {};
  // The standard handles were opened under no path.
  if (file->path.empty()) return windows::handle_path(file->handle, {});
  return windows::handle_path(file->handle, file->path);
}

// A process has one console: standard error shows there when it is a
// console handle and standard output is the console too.
bool WindowsDos::standard_error_apart() {
  DWORD mode = 0;
  return !output_is_console() || !::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode);
}

// After what standard output was given, so that one file that takes both
// gets them in the order they were made.
void WindowsDos::standard_error_line(std::string_view text) {
  console_flush();
  if (error_kept_out_) return;
  std::string line(text);
  line += "\r\n";
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  static_cast<void>(
      ::WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr));
}

Bytes WindowsDos::typed_directory(std::string_view typed) {
  return windows::typed_directory_of(handed_out_, typed);
}

int WindowsDos::current_drive() {
  const std::wstring current = current_host_directory();
  if (current.size() < 2 || current[1] != L':') return 2;
  const wchar_t letter = current[0] >= L'a' ? current[0] - (L'a' - L'A') : current[0];
  return static_cast<int>(letter - L'A');
}

DosResult<Bytes> WindowsDos::current_directory(int drive) {
  calls_.concern().host_path(windows::cp437_from_wide(current_host_directory()));
  if (drive < 0 || drive > 26) return calls_.failed<Bytes>(DosError::invalid_drive);
  const int index = drive == 0 ? current_drive() : drive - 1;
  if ((::GetLogicalDrives() & (1u << index)) == 0)
    return calls_.failed<Bytes>(DosError::invalid_drive);
  std::wstring path;
  if (index == current_drive()) {
    path = current_host_directory();
  } else {
    // Windows keeps a current directory for every drive.
    const std::wstring relative{static_cast<wchar_t>(L'A' + index), L':'};
    const DWORD size = ::GetFullPathNameW(relative.c_str(), 0, nullptr, nullptr);
    path.assign(size, L'\0');
    path.resize(::GetFullPathNameW(relative.c_str(), size, path.data(), nullptr));
  }
  Bytes dos = windows::dos_directory_of(path);
  handed_out_.current[static_cast<std::size_t>(index)] =
      windows::HandedOutDirectory{dos, std::move(path)};
  return {DosError::none, std::move(dos)};
}

void WindowsDos::take_over_state() { windows::take_over_process_state(); }

void WindowsDos::give_back_state() { windows::give_back_process_state(); }

}  // namespace quillmar::windows
