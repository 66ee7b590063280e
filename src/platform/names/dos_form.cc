#include "platform/names/dos_form.h"

#include <algorithm>
#include <cstdint>

#include "platform/names/dos_name.h"
#include "platform/names/fnv1a.h"

namespace quillmar {
namespace {

// Two letters of the name leave five characters, 25 bits, to the hash: a
// directory of a few thousand names of one beginning (a board's dated
// copies) seldom has two of one form.
constexpr std::size_t fallback_prefix_width = 2;

// Refused by the program's qualification, or a wildcard or a separator that
// would change what a name means there.
bool is_shapeable(char c) { return !is_refused_character(c) && c != '*' && c != '?' && c != '\\'; }

bool is_letter_or_digit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

std::string fallback_form(std::string_view host_name) {
  const std::string upper = upper_case(host_name);
  std::string form;
  for (const char c : upper) {
    if (form.size() == fallback_prefix_width) break;
    if (is_letter_or_digit(c)) form += c;
  }
  form += '~';
  // Base 32 with the digits and the letters A to V, all of them characters
  // of short names.
  constexpr std::string_view hash_digits = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  // Fixed, so a name keeps its fallback form from run to run. The bits
  // above those the digits hold are folded onto them: the low bits of this
  // hash alone tell names that differ in a counter apart less well.
  std::uint32_t hash = Fnv1a::of(host_name);
  const std::size_t digits = base_name_width - form.size();
  if (const std::size_t bits = digits * 5; bits < 32) hash = hash ^ (hash >> bits);
  std::string written(digits, '0');
  for (std::size_t i = digits; i-- > 0; hash >>= 5) written[i] = hash_digits[hash & 0x1F];
  form += written;
  const std::size_t dot = upper.rfind('.');
  if (dot != std::string::npos && dot != 0) {
    const std::string_view extension = std::string_view(upper).substr(dot + 1);
    if (!extension.empty() && extension.size() <= extension_width &&
        std::ranges::all_of(extension, is_letter_or_digit)) {
      form += '.';
      form += extension;
    }
  }
  return form;
}

std::string dos_form(std::string_view host_name) {
  if (host_name == "." || host_name == "..") return std::string(host_name);
  if (!host_name.starts_with('.')) {
    if (std::ranges::all_of(host_name, is_shapeable)) {
      if (auto form = short_form(host_name)) return std::move(*form);
    }
  }
  return fallback_form(host_name);
}

}  // namespace quillmar
