// The percentage of the progress line: the share of the list read, and its
// text in the template "###%".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmar {

// The share of the list read, in whole percent: the exact product divided
// by the list length, a quotient halfway between two integers going to the
// even one.
std::int32_t percentage(std::int32_t bytes_read, std::int32_t list_length);

// Right-aligned in three positions and followed by "%"; a value that needs
// more positions is written whole behind the overflow marker "%".
std::string percentage_text(std::int32_t value);

// The percentage text kept while the value stays the same: the share read
// changes about a hundred times in a run and is shown at every record.
// `text_of(value)` is always `percentage_text(value)`.
class PercentageText {
 public:
  // A view into this object, valid until the next call.
  std::string_view text_of(std::int32_t value) {
    // Kept: 82.5 instructions a record fewer than percentage_text (bench/fast_paths.py).
    if (value != value_) {
      value_ = value;
      text_ = percentage_text(value);
    }
    return text_;
  }

 private:
  std::int32_t value_ = 0;
  std::string text_ = percentage_text(0);
};

}  // namespace quillmar
