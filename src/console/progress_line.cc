#include "console/progress_line.h"

namespace quillmar {

void ProgressLine::print_caption() { console_.write_text("Reading :      - "); }

}  // namespace quillmar
