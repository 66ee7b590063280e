// The banner every run begins with, the usage text, the help and the
// version.
#pragma once

#include "console/console.h"

namespace quillmar {

void print_banner(Console& console);
void print_usage(Console& console);
// The help: the usage text and where the manual page is.
void print_help(Console& console);
// The version: the banner's two lines of text, without the empty lines
// around them.
void print_version(Console& console);

}  // namespace quillmar
