/*
 * Prints the progress caption and holds each screen update in one console unit, which ends even if
 * the update throws.
 */
#include "console/progress_line.h"

namespace quillmar {

void ProgressLine::print_caption() { console_.write_text("Reading :      - "); }

void ProgressLine::update_screen(std::int32_t percentage, std::string_view counter_text,
                                 const CallSite& site) {
  const Console::Unit whole(console_);
  write(percentage, counter_text, site);
}

}  // namespace quillmar
