// 32-bit FNV-1a: a hash fixed for every run and every host, for the names
// and offsets that must come out the same each time.
#pragma once

#include <cstdint>
#include <string_view>

namespace quillmar {

class Fnv1a {
 public:
  static std::uint32_t of(std::string_view bytes) {
    Fnv1a hash;
    hash.add(bytes);
    return hash.value();
  }

  void add(std::uint8_t byte) { hash_ = (hash_ ^ byte) * 16777619u; }
  void add(std::string_view bytes) {
    for (const char c : bytes) add(static_cast<std::uint8_t>(c));
  }
  std::uint32_t value() const { return hash_; }

 private:
  std::uint32_t hash_ = 2166136261u;
};

}  // namespace quillmar
