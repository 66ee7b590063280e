// The pseudo-random source of the generator.
//
// A fixed algorithm rather than the standard library's distributions: those
// may differ between library implementations, and a list generated from a
// seed must be the same bytes everywhere.
#pragma once

#include <cstdint>

namespace quillmar::tools {

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }

  // A value from 0 to bound - 1; the slight modulo bias does not matter for
  // made-up names.
  std::uint64_t below(std::uint64_t bound) { return next() % bound; }

 private:
  std::uint64_t state_;
};

}  // namespace quillmar::tools
