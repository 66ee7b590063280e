#include "platform/dos_form.h"

#include <algorithm>
#include <cstdint>

#include "platform/dos_name.h"
#include "platform/fnv1a.h"

namespace quillmar {
namespace {

constexpr std::size_t fallback_prefix_width = 3;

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
  constexpr std::string_view hex_digits = "0123456789ABCDEF";
  // Fixed, so a name keeps its fallback form from run to run.
  std::uint32_t hash = Fnv1a::of(host_name);
  const std::size_t digits = base_name_width - form.size();
  std::string hex(digits, '0');
  for (std::size_t i = digits; i-- > 0; hash >>= 4) hex[i] = hex_digits[hash & 0xF];
  form += hex;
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
