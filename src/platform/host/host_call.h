// The kinds of host call a platform makes, for its translator of host
// errors: a few host errors mean different DOS conditions depending on what
// was asked.
#pragma once

#include <array>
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

// Every kind, for a question asked of each: whether some call answers a host
// error with a given DOS code.
inline constexpr std::array<HostCall, 9> every_host_call{
    HostCall::look_up, HostCall::list,  HostCall::open, HostCall::create, HostCall::remove,
    HostCall::read,    HostCall::write, HostCall::seek, HostCall::close};

}  // namespace quillmar
