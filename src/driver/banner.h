// The banner every run begins with, and the usage text.
#pragma once

#include "console/console.h"

namespace quillmar {

void print_banner(Console& console);
void print_usage(Console& console);

}  // namespace quillmar
