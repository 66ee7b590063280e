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
  // from column 17, as one unit when the run is ended from outside: the
  // console never shows a record's percentage beside the counter of the
  // record before. A stream gathers the update, and every piece of gathered
  // text is sent as a unit; the screen's update is one.
  [[gnu::always_inline]] void update(std::int32_t percentage, std::string_view counter_text,
                                     const CallSite& site = CallSite::current()) {
    if (console_.mode() == Console::Mode::screen) {
      update_screen(percentage, counter_text, site);
      return;
    }
    write(percentage, counter_text, site);
  }

 private:
  // Both halves forced inline: 29.9 instructions a record fewer (bench/fast_paths.py).
  void update_screen(std::int32_t percentage, std::string_view counter_text, const CallSite& site);
  [[gnu::always_inline]] void write(std::int32_t percentage, std::string_view counter_text,
                                    const CallSite& site) {
    console_.column_move(percentage_column, site);
    console_.write_characters(percentage_text_.text_of(percentage));
    console_.column_move(counter_column, site);
    console_.write_text(counter_text);
  }

  static constexpr int percentage_column = 11;
  static constexpr int counter_column = 17;

  Console& console_;
  PercentageText percentage_text_;
};

}  // namespace quillmar
