// A library preloaded into runs of the built program to make its large
// allocations fail, as an address space nearly used up fails them, steered
// by the environment:
//
//   QUILLMAR_FAIL_ALLOCATIONS_FROM=BYTES
//       every allocation of BYTES or more fails; smaller ones go through.
//
// It takes the place of the C library's malloc, which operator new calls,
// so it is a library of its own: a run under the address sanitizer, which
// brings its own allocator, cannot have it.
#include <errno.h>
#include <stddef.h>
#include <stdlib.h>

extern "C" void* __libc_malloc(size_t size);

namespace {

// Read at every call: the environment takes no memory to read.
size_t failing_size() {
  const char* value = getenv("QUILLMAR_FAIL_ALLOCATIONS_FROM");
  if (value == nullptr) return 0;
  return static_cast<size_t>(strtoull(value, nullptr, 10));
}

}  // namespace

extern "C" void* malloc(size_t size) {
  const size_t failing = failing_size();
  if (failing > 0 && size >= failing) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}
