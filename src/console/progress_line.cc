#include "console/progress_line.h"

namespace quillmar {

namespace {
constexpr int percentage_column = 11;
constexpr int counter_column = 17;
}  // namespace

void ProgressLine::print_caption() { console_.write_text("Reading :      - "); }

void ProgressLine::update(std::int32_t percentage, std::string_view counter_text,
                          const CallSite& site) {
  console_.gather();
  console_.column_move(percentage_column, site);
  console_.write_characters(percentage_text_.text_of(percentage));
  console_.column_move(counter_column, site);
  console_.write_text(counter_text);
  console_.send_gathered();
}

}  // namespace quillmar
