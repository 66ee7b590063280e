/*
 * Turns host handles, DOS names and error codes into code page 437 text for people to read. Paths
 * are asked of the host through an open handle, so they come back in the host's spelling; when the
 * host gives none, the caller's own spelling stands in. Error texts come from Windows's message
 * table, with a plain numbered text as the last resort.
 */
#include "platform/windows/host_account.h"

#include <windows.h>

#include "platform/host/host_call.h"
#include "platform/names/dos_name.h"
#include "platform/windows/native_handle.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_error_to_dos.h"

namespace quillmar::windows {
namespace {

// The translation depends on the kind of call, and the caller does not say which call failed, so a
// match under one of these kinds is enough.
bool translates_to(unsigned long win32_error, DosError extended) {
  for (const HostCall call :
       {HostCall::look_up, HostCall::list, HostCall::open, HostCall::create, HostCall::remove,
        HostCall::read, HostCall::write, HostCall::seek, HostCall::close}) {
    if (win32_error_to_dos(win32_error, call) == extended) return true;
  }
  return false;
}

// The path of an open handle as the host spells it, without the prefix of
// the long form; empty when the host cannot tell.
std::wstring final_path(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                             FILE_NAME_NORMALIZED);
  // When the buffer is too small the result is the size needed, not the length written. One retry
  // follows; if the path has outgrown that too, the check below gives up.
  if (length >= path.size()) {
    path.resize(length + 1);
    length = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                         FILE_NAME_NORMALIZED);
  }
  if (length == 0 || length >= path.size()) return {};
  path.resize(length);
  constexpr std::wstring_view long_form = L"\\\\?\\";
  // Only a drive path loses the prefix: `\\?\C:\DIR` becomes `C:\DIR`, while `\\?\UNC\...` has no
  // colon at that place and stays whole.
  if (path.starts_with(long_form) && path.size() > long_form.size() + 1 &&
      path[long_form.size() + 1] == L':') {
    path.erase(0, long_form.size());
  }
  return path;
}

// A directory's path as the host spells it.
std::wstring directory_spelling(const std::wstring& directory) {
  // Windows opens a directory only with FILE_FLAG_BACKUP_SEMANTICS.
  const OwnedHandle handle(::CreateFileW(directory.c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                         nullptr));
  if (!handle.valid()) return directory;
  std::wstring spelt = final_path(handle.get());
  if (spelt.empty()) return directory;
  // `HostEntry::path` joins directory and name without a separator, so the backslash must be here.
  if (!spelt.ends_with(L'\\')) spelt += L'\\';
  return spelt;
}

}  // namespace

std::string handle_path(void* handle, const std::wstring& fallback) {
  const std::wstring spelt = final_path(handle);
  return cp437_from_wide(spelt.empty() ? fallback : spelt);
}

std::string name_path(std::string_view name, const HandedOutDirectories& handed_out) {
  auto placed = place_on_host(name, handed_out);
  if (placed.ok()) {
    // The result can be ignored: without a found entry, `path` uses the last part as it was asked
    // for.
    static_cast<void>(look_up(placed.value));
    placed.value.directory = directory_spelling(placed.value.directory);
    return cp437_from_wide(placed.value.path());
  }
  // A directory on the way is missing: the part before it leads as far as
  // the host goes, and the rest stays as given.
  const std::size_t last = name.find_last_of(separators);
  // Nothing is left to cut off, so the recursion stops. Otherwise each call has a shorter name:
  // with `GONE` missing, `C:\GONE\SUB\F.TXT` is cut back to `C:\GONE`, which can be placed in the
  // root, and `\SUB` and `\F.TXT` are put back on.
  if (last == std::string_view::npos || last == 0 || name.substr(0, last).ends_with(':')) {
    return std::string(name);
  }
  return name_path(name.substr(0, last), handed_out) + '\\' + std::string(name.substr(last + 1));
}

std::string reason_text(DosError extended, unsigned long win32_error) {
  return system_message(win32_error != 0 && translates_to(win32_error, extended)
                            ? win32_error
                            : static_cast<unsigned long>(extended));
}

std::string system_message(unsigned long win32_error) {
  wchar_t text[512] = {};
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       win32_error, 0, text, static_cast<DWORD>(std::size(text)), nullptr);
  std::wstring_view message(text, length);
  while (!message.empty() &&
         (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
    message.remove_suffix(1);
  }
  if (message.empty()) return "Windows error " + std::to_string(win32_error);
  return cp437_from_wide(message);
}

}  // namespace quillmar::windows
