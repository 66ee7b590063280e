// A fresh host directory under the temporary directory, removed with
// everything in it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/linux/host_path.h"

namespace quillmar::test {

class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    // Eight letters and digits, so the DOS form is the name upper-cased and
    // no other test's directory takes it from this one while both exist.
    std::string pattern = (std::filesystem::temp_directory_path() / "QTXXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }
  // The directory as an argument of the program: its path with a trailing
  // separator.
  std::string argument() const { return path_.string() + '/'; }
  // The host path of `relative` ("SUB/FILE.TXT", either separator).
  std::string host(std::string_view relative) const {
    std::string path = path_.string() + '/' + std::string(relative);
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
    return path;
  }
  // The qualified DOS name of `relative` on drive C:.
  std::string dos(std::string_view relative) const {
    return "C:\\" + linux_host::dos_directory_of(path_.string()) + '\\' + std::string(relative);
  }

  void make_file(std::string_view relative, std::string_view bytes, bool read_only = false) const {
    const std::string path = host(relative);
    std::ofstream(path, std::ios::binary) << bytes;
    if (read_only) ::chmod(path.c_str(), 0444);
  }
  void make_directory(std::string_view relative) const {
    std::filesystem::create_directories(host(relative));
  }
  // The bytes of a regular file; nothing when there is none.
  std::optional<std::string> read_file(std::string_view relative) const {
    const std::string path = host(relative);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

}  // namespace quillmar::test
