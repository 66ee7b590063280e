// The number text: how a single-precision value is written, on the console
// and in the report alike.
#pragma once

#include <string>

namespace quillmar {

// Sign position ("-" or a space), at most 7 significant digits (scientific
// form from 10000000 on and for very small values), then a trailing space.
// The record counter 1 is " 1 ".
std::string number_text(float value);

}  // namespace quillmar
