// Host calls interrupted by a signal are made again.
#pragma once

#include <cerrno>

namespace quillmar::posix {

// Calls `call` until it does not fail with EINTR; returns its last result.
template <class Call>
auto retry_on_interrupt(Call call) {
  for (;;) {
    auto result = call();
    if (result != -1 || errno != EINTR) return result;
  }
}

}  // namespace quillmar::posix
