// Which host entry a DOS name reaches: each file holds its own relative
// path, so the content of the file a name opens tells which one it was.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures/temporary_directory.h"
#include "platform/dos.h"

namespace quillmar::test {

inline void make_files_holding_their_paths(const TemporaryDirectory& directory,
                                           const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    std::filesystem::create_directories(std::filesystem::path(directory.host(file)).parent_path());
    directory.make_file(file, file);
  }
}

// What the file opened under `name` holds, or "error" and its code.
inline std::string content_opened(Dos& dos, std::string_view name) {
  const auto opened = dos.open(name, Access::read_only);
  if (!opened.ok()) return "error " + std::to_string(static_cast<int>(opened.error));
  std::array<char, 128> buffer{};
  const ReadResult got = dos.read_at(opened.value, 0, buffer);
  const DosError closed = dos.close(opened.value);
  if (closed != DosError::none) return "close error " + std::to_string(static_cast<int>(closed));
  return std::string(buffer.data(), got.count);
}

}  // namespace quillmar::test
