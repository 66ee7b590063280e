// How far into a file DOS reaches: its positions and lengths are 32-bit, so
// no transfer goes past the last byte a 32-bit position names, and a longer
// file has a length DOS cannot tell, whatever the host allows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace quillmar {

inline constexpr std::uint64_t dos_position_limit = std::numeric_limits<std::uint32_t>::max();

// How much of a transfer of `wanted` bytes at `position` stays before the
// limit.
inline std::size_t room_before_position_limit(std::uint64_t position, std::size_t wanted) {
  if (position >= dos_position_limit) return 0;
  return static_cast<std::size_t>(std::min<std::uint64_t>(wanted, dos_position_limit - position));
}

}  // namespace quillmar
