// A recursion that uses the stack up, for the low-level fault cases.
#pragma once

namespace quillmar::test {

inline int overflow_the_stack(int depth);

// Called through a pointer the compiler cannot see through, and with its
// frame still in use after the call, so that no optimisation turns the
// recursion into a loop.
inline int (*volatile recurse_deeper)(int) = overflow_the_stack;

inline int overflow_the_stack(int depth) {
  volatile char frame[1024];
  frame[depth % 1024] = 1;
  return recurse_deeper(depth + 1) + frame[0];
}

}  // namespace quillmar::test
