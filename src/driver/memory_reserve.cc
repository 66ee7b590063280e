#include "driver/memory_reserve.h"

#include <cstdlib>
#include <new>

namespace quillmar {
namespace {

// Enough for the exception, the report and the closing of the files.
constexpr std::size_t reserve_size = 512 * 1024;
void* reserve = nullptr;

void give_up_reserve() {
  std::free(reserve);
  reserve = nullptr;
  std::set_new_handler(nullptr);
  throw std::bad_alloc();
}

}  // namespace

void set_memory_reserve_aside() {
  reserve = std::malloc(reserve_size);
  if (reserve != nullptr) std::set_new_handler(give_up_reserve);
}

}  // namespace quillmar
