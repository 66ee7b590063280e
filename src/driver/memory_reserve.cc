#include "driver/memory_reserve.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace quillmar {
namespace {

// Enough for the exception, the report and the closing of the files; where
// the address space has no room for that, as much as it has, down to what
// raising the exception alone takes.
constexpr std::array<std::size_t, 4> reserve_sizes{512 * 1024, 64 * 1024, 8 * 1024, 1024};
void* reserve = nullptr;

void give_back_reserve() {
  std::free(reserve);
  reserve = nullptr;
  std::set_new_handler(nullptr);
  throw std::bad_alloc();
}

}  // namespace

bool set_memory_reserve_aside() {
  for (const std::size_t size : reserve_sizes) {
    reserve = std::malloc(size);
    if (reserve != nullptr) break;
  }
  if (reserve == nullptr) return false;
  std::set_new_handler(give_back_reserve);
  return true;
}

}  // namespace quillmar
