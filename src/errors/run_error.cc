#include "errors/run_error.h"

#include <string_view>

namespace quillmar {

std::uint16_t call_site_offset(const CallSite& site) {
  // FNV-1a over the file's base name and the line: independent of where the
  // tree was built, different for every call site in practice.
  std::string_view file = site.file_name();
  if (const auto slash = file.find_last_of("/\\"); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  std::uint32_t hash = 2166136261u;
  const auto mix = [&hash](std::uint32_t byte) {
    hash ^= byte & 0xFF;
    hash *= 16777619u;
  };
  for (const char c : file) mix(static_cast<unsigned char>(c));
  for (int shift = 0; shift < 32; shift += 8) mix(site.line() >> shift);
  return static_cast<std::uint16_t>((hash >> 16) ^ hash);
}

}  // namespace quillmar
