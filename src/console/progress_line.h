// The progress line: how much of the user list has been read.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/percentage.h"

namespace quillmar {

class ProgressLine {
 public:
  explicit ProgressLine(Console& console) : console_(console) {}

  // "Reading :      - ", once, before the first record.
  void print_caption();

  // The percentage in columns 11 to 14 and the record counter's number text
  // from column 17, as one unit: the console never shows a record's
  // percentage beside the counter of the record before. Once a record:
  // inline.
  void update(std::int32_t percentage, std::string_view counter_text,
              const CallSite& site = CallSite::current()) {
    const Console::Unit whole(console_);
    console_.column_move(percentage_column, site);
    console_.write_characters(percentage_text_.text_of(percentage));
    console_.column_move(counter_column, site);
    console_.write_text(counter_text);
  }

 private:
  static constexpr int percentage_column = 11;
  static constexpr int counter_column = 17;

  Console& console_;
  PercentageText percentage_text_;
};

}  // namespace quillmar
