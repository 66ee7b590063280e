// The number text: how a single-precision value is written, on the console
// and in the report alike.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quillmar {

// Sign position ("-" or a space), at most 7 significant digits (scientific
// form from 10000000 on and for very small values), then a trailing space.
// The record counter 1 is " 1 ".
std::string number_text(float value);

// The least whole number whose number text is in scientific form.
inline constexpr float first_scientific = 1e7f;

// Whether the number text of a value of this magnitude is its digits alone
// (behind the sign position, before the trailing space): a whole number
// below 10000000.
bool is_digits_alone(float magnitude);

// The record counter's number text, carried from one record to the next:
// `text_of(value)` is always `number_text(value)`. The counter grows by 1.0
// a record, so while it is a whole number below 10000000 its text is the
// previous one with 1 added to its digits; any other value, or one that is
// not the previous one plus 1, takes `number_text`.
class CounterText {
 public:
  // A view into this object, valid until the next call.
  std::string_view text_of(float value) {
    // Carried: 4,314 instructions a record fewer than number_text (bench/fast_paths.py).
    if (digits_only_ && value == value_ + 1.0f && value < first_scientific) {
      add_one();
    } else {
      take_number_text(value);
    }
    value_ = value;
    return {text_.data() + start_, capacity - start_};
  }

 private:
  void add_one() {
    // The last digit stands before the trailing space; nines carry to the
    // left.
    std::size_t at = capacity - 2;
    while (text_[at] == '9') text_[at--] = '0';
    if (text_[at] == ' ') {
      // The carry reached the sign position: it becomes the new first
      // digit, and the sign moves one place to the left.
      text_[at] = '1';
      text_[--start_] = ' ';
    } else {
      ++text_[at];
    }
  }
  void take_number_text(float value);

  // Longer than the longest number text (15 characters: the sign, seven
  // digits with their point, the exponent and the trailing space). The text
  // stands at the end, from `start_` on.
  static constexpr std::size_t capacity = 16;
  std::array<char, capacity> text_{};
  std::size_t start_ = capacity;
  float value_ = 0.0f;
  // `value_` is a whole number from 0 to 9999999: its text is its digits.
  bool digits_only_ = false;
};

}  // namespace quillmar
