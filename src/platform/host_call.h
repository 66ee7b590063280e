// The kinds of host call a platform makes, for its translator of host
// errors: a few host errors mean different DOS conditions depending on what
// was asked.
#pragma once

#include <cstdint>

namespace quillmar {

enum class HostCall : std::uint8_t {
  look_up,
  list,
  open,
  create,
  remove,
  read,
  write,
  seek,
  close
};

}  // namespace quillmar
