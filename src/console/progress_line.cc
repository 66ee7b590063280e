#include "console/progress_line.h"

#include "console/percentage.h"

namespace quillmar {

namespace {
constexpr int percentage_column = 11;
constexpr int counter_column = 17;
}  // namespace

void print_progress_caption(Console& console) { console.write_text("Reading :      - "); }

void progress_update(Console& console, std::int32_t percentage, float record_counter,
                     const CallSite& site) {
  console.column_move(percentage_column, site);
  console.write_characters(percentage_text(percentage));
  console.column_move(counter_column, site);
  console.write_number(record_counter);
}

}  // namespace quillmar
