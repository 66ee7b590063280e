#include "errors/run_error.h"

#include <string_view>

#include "platform/names/fnv1a.h"

namespace quillmar {

std::uint16_t call_site_offset(const CallSite& site) {
  // FNV-1a over the file's base name and the line: independent of where the
  // tree was built, different for every call site in practice.
  std::string_view file = site.file_name();
  if (const auto slash = file.find_last_of("/\\"); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  Fnv1a hash;
  hash.add(file);
  for (int shift = 0; shift < 32; shift += 8) {
    hash.add(static_cast<std::uint8_t>(site.line() >> shift));
  }
  return static_cast<std::uint16_t>((hash.value() >> 16) ^ hash.value());
}

}  // namespace quillmar
