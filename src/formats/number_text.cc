/*
 * Turns a float into its number text in two stages: the value becomes a short decimal, digits and
 * a power of ten, which is then laid out as a whole number, with a point, or in scientific form.
 * The counter's text starts from the same function.
 */
#include "formats/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace quillmar {

bool is_digits_alone(float magnitude) {
  return magnitude < first_scientific && magnitude == std::trunc(magnitude);
}

namespace {

constexpr int significant_digits = 7;

// Digits D (no trailing zeros) and exponent e with |value| = D * 10^e.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// Takes finite magnitudes only: `number_text` answers NaN and infinity before, as their text has
// no exponent to find.
Decimal to_decimal(float magnitude) {
  if (magnitude == 0.0f) return {"0", 0};
  // The exact binary value to 16 significant digits, rounded at the 16th.
  char text[32];
  std::snprintf(text, sizeof text, "%.15e", static_cast<double>(magnitude));
  const std::string_view expansion(text);
  std::string digits;
  digits += expansion[0];
  digits += expansion.substr(2, 15);
  // Less 15 because the digits now count as a whole number: 1.5 gives 1500000000000000 and -15,
  // stripped below to 15 and -1.
  int exponent = std::atoi(text + expansion.find('e') + 1) - 15;

  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  if (digits.size() > significant_digits) {
    // Rounded on the 8th digit alone, not on the digits after it.
    const bool round_up = digits[significant_digits] >= '5';
    exponent += static_cast<int>(digits.size()) - significant_digits;
    digits.resize(significant_digits);
    if (round_up) {
      int i = significant_digits - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        // Seven nines became zeros, so the new 1 makes eight digits; the strip below shortens them
        // again. 0.01f reads 9.999999776482582e-03, and ends as 1 and -2.
        digits.insert(digits.begin(), '1');
      }
    }
    while (digits.size() > 1 && digits.back() == '0') {
      digits.pop_back();
      ++exponent;
    }
  }
  return {digits, exponent};
}

std::string scientific(const Decimal& d, int digits_before_point) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) {
    text += '.';
    text.append(d.digits, 1);
  }
  const int power = digits_before_point - 1;
  text += 'E';
  text += power < 0 ? '-' : '+';
  const int magnitude = std::abs(power);
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

}  // namespace

std::string number_text(float value) {
  const bool negative = std::signbit(value) && value != 0.0f;
  const float magnitude = std::fabs(value);
  std::string text(1, negative ? '-' : ' ');
  // The counter never holds these; they get a readable text of their own.
  if (std::isnan(value)) return " NAN ";
  if (std::isinf(value)) return text + "INF ";
  const Decimal d = to_decimal(magnitude);
  const int length = static_cast<int>(d.digits.size());
  const int before_point = length + d.exponent;

  // The last digit's place counts, not the size alone: .01 (1, -2) stays plain, but .01234567
  // (1234567, -8) becomes 1.234567E-02.
  if (d.exponent > 7 || d.exponent < -7 || before_point > 7) {
    text += scientific(d, before_point);
  } else if (d.exponent >= 0) {
    text += d.digits;
    text.append(static_cast<std::size_t>(d.exponent), '0');
  } else if (before_point > 0) {
    text.append(d.digits, 0, static_cast<std::size_t>(before_point));
    text += '.';
    text.append(d.digits, static_cast<std::size_t>(before_point));
  } else {
    text += '.';
    text.append(static_cast<std::size_t>(-before_point), '0');
    text += d.digits;
  }
  text += ' ';
  return text;
}

void CounterText::take_number_text(float value) {
  const std::string text = number_text(value);
  // Set against the end of the array, so that `add_one` finds the last digit at a fixed place and
  // has room on the left to grow.
  start_ = capacity - text.size();
  std::copy(text.begin(), text.end(), text_.begin() + static_cast<std::ptrdiff_t>(start_));
  // False for negative values, NaN and infinity, which keeps `add_one` off texts it cannot count
  // up.
  digits_only_ = value >= 0.0f && is_digits_alone(value);
}

}  // namespace quillmar
