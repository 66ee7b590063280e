// The progress line: how much of the user list has been read.
#pragma once

#include <cstdint>

#include "console/console.h"

namespace quillmar {

// "Reading :      - ", once, before the first record.
void print_progress_caption(Console& console);

// The percentage in columns 11 to 14 and the record counter from column 17.
void progress_update(Console& console, std::int32_t percentage, float record_counter,
                     const CallSite& site = CallSite::current());

}  // namespace quillmar
