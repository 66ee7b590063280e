#include "platform/names/dos_wildcard.h"

#include <array>
#include <cstddef>

#include "platform/names/dos_name.h"

namespace quillmar {
namespace {

using EntryForm = std::array<char, base_name_width + extension_width>;

// Copies one field (the name or the extension) into its slot of the entry
// form, expanding a `*` to `?` up to the field's end.
void fill_field(std::string_view text, char* field, std::size_t width) {
  for (std::size_t i = 0; i < width && i < text.size(); ++i) {
    if (text[i] == '*') {
      for (std::size_t j = i; j < width; ++j) field[j] = '?';
      return;
    }
    field[i] = upper_case(text[i]);
  }
}

EntryForm entry_form(std::string_view text) {
  EntryForm form;
  form.fill(' ');
  const std::size_t dot = text.find('.');
  fill_field(text.substr(0, dot), form.data(), base_name_width);
  if (dot != std::string_view::npos) {
    fill_field(text.substr(dot + 1), form.data() + base_name_width, extension_width);
  }
  return form;
}

}  // namespace

bool matches_dos_wildcard(std::string_view pattern, std::string_view name) {
  if (pattern.empty() || name.empty()) return false;
  const EntryForm wanted = entry_form(pattern);
  const EntryForm actual = entry_form(name);
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i] != '?' && wanted[i] != actual[i]) return false;
  }
  return true;
}

}  // namespace quillmar
