#include "platform/posix/dos_form.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/posix/name_match.h"

namespace quillmar::posix {
namespace {

constexpr std::size_t base_width = 8;
constexpr std::size_t extension_width = 3;
constexpr std::size_t fallback_prefix_width = 3;
// Refused by the program's qualification, or a wildcard or a separator that
// would change what a name means there.
constexpr std::string_view unshapeable_characters = "\"+,:;<=>[]|*?\\";

bool is_shapeable(char c) {
  return static_cast<unsigned char>(c) >= 32 &&
         unshapeable_characters.find(c) == std::string_view::npos;
}

bool is_letter_or_digit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The shaping of an upper-cased name; nothing when the name has a second
// dot, counting the one that the shaping puts after an eighth character.
std::optional<std::string> shaped(std::string_view name) {
  std::string form;
  std::size_t base = 0;
  std::optional<std::size_t> extension;  // set once the name has its dot
  for (const char c : name) {
    if (!is_shapeable(c)) return std::nullopt;
    if (c == '.') {
      if (extension) return std::nullopt;
      extension = 0;
      form += '.';
    } else if (!extension && base < base_width) {
      ++base;
      form += c;
    } else {
      if (!extension) {
        extension = 0;
        form += '.';
      }
      if (*extension < extension_width) {
        ++*extension;
        form += c;
      }
    }
  }
  // "USER." is "USER": an empty extension has no dot.
  if (extension == 0) form.pop_back();
  return form;
}

// 32-bit FNV-1a: fixed, so a name keeps its fallback form from run to run.
std::uint32_t name_hash(std::string_view host_name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : host_name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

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
  std::uint32_t hash = name_hash(host_name);
  const std::size_t digits = base_width - form.size();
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
    if (auto form = shaped(upper_case(host_name))) return std::move(*form);
  }
  return fallback_form(host_name);
}

}  // namespace quillmar::posix
