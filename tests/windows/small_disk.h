// The small disks of the full-disk cases (small_disks).
#pragma once

#include <cstdlib>
#include <filesystem>

namespace quillmar::test {

// A small disk of the tests' own (small_disks), empty when there is none.
inline std::filesystem::path small_disk(const char* which) {
  const char* disks = std::getenv("QUILLMAR_SMALL_DISKS");
  if (disks == nullptr) return {};
  const std::filesystem::path disk = std::filesystem::path(disks) / which;
  if (std::filesystem::exists(disk / "not-mounted")) return {};
  return disk;
}

}  // namespace quillmar::test
