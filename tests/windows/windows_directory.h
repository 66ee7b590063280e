// A fresh directory under the Windows temporary directory, removed with
// everything in it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/windows/host_entry.h"
#include "platform/windows/wide_text.h"

namespace quillmar::test {

class WindowsDirectory {
 public:
  WindowsDirectory() {
    // Eight letters and digits, so the name is its own DOS name.
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
      wchar_t name[9];
      ::swprintf(name, 9, L"QW%06X", seed() & 0xFFFFFF);
      path_ = std::filesystem::temp_directory_path() / name;
      if (::CreateDirectoryW(path_.c_str(), nullptr)) return;
    }
    throw std::runtime_error("no fresh temporary directory");
  }
  WindowsDirectory(const WindowsDirectory&) = delete;
  WindowsDirectory& operator=(const WindowsDirectory&) = delete;
  ~WindowsDirectory() {
    // Read-only files go too.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
      ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }
  // The host path of `relative` ("SUB\FILE.TXT").
  std::filesystem::path host(std::string_view relative) const {
    return path_ / windows::wide_from_cp437(relative);
  }
  // The qualified DOS name of `relative`.
  std::string dos(std::string_view relative) const {
    const std::wstring full = path_.wstring();
    return windows::cp437_from_wide(full.substr(0, 3)) + windows::dos_directory_of(full) + '\\' +
           std::string(relative);
  }

  void make_file(std::string_view relative, std::string_view bytes,
                 std::uint32_t win32_attributes = 0) const {
    const std::filesystem::path file = host(relative);
    std::ofstream(file, std::ios::binary) << bytes;
    if (win32_attributes != 0) ::SetFileAttributesW(file.c_str(), win32_attributes);
  }
  void make_directory(std::string_view relative) const {
    std::filesystem::create_directories(host(relative));
  }
  // The bytes of a file; nothing when there is none.
  std::optional<std::string> read_file(std::string_view relative) const {
    const std::filesystem::path file = host(relative);
    if (!std::filesystem::is_regular_file(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

}  // namespace quillmar::test
