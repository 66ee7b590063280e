/*
 * Takes DOS names apart, compares them and shortens single parts, folding the case of ASCII
 * letters only. A full name goes through take_apart, which peels off drive and root as views into
 * the caller's text, then through for_each_part, whose pieces split_dos_name copies into strings
 * of its own. Whole names are compared on that result, so the separators used make no difference.
 */
#include "platform/names/dos_name.h"

#include <algorithm>

namespace quillmar {

std::string upper_case(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = upper_case(c);
  return upper;
}

std::string lower_case(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool same_name(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return upper_case(x) == upper_case(y); });
}

bool is_refused_character(char c) {
  constexpr std::string_view refused = "\"+,:;<=>[]|";
  // Where char is signed, bytes from 128 up are negative; the cast keeps them from counting as
  // control characters.
  return static_cast<unsigned char>(c) < 32 || refused.find(c) != std::string_view::npos;
}

WrittenName take_apart(std::string_view name) {
  WrittenName written;
  // The drive goes first so that a root behind it is seen: "c:\A" gives drive C, root "\" and path
  // "A".
  if (name.size() >= 2 && name[1] == ':') {
    written.drive = upper_case(name[0]);
    name.remove_prefix(2);
  }
  if (!name.empty() && is_separator(name.front())) {
    // Only one separator is the root; a second one stays in the path and makes its first part
    // empty.
    written.root = name.substr(0, 1);
    name.remove_prefix(1);
  }
  written.path = name;
  return written;
}

DosName split_dos_name(std::string_view name) {
  const WrittenName written = take_apart(name.substr(0, name.find('\0')));
  DosName dos;
  dos.drive = written.drive.value_or(0);
  dos.from_root = !written.root.empty();
  for_each_part(written.path,
                [&](std::string_view part, std::string_view) { dos.parts.emplace_back(part); });
  return dos;
}

bool same_dos_name(std::string_view a, std::string_view b) {
  const DosName first = split_dos_name(a);
  const DosName second = split_dos_name(b);
  return first.drive == second.drive && first.from_root == second.from_root &&
         std::ranges::equal(
             first.parts, second.parts,
             [](const std::string& x, const std::string& y) { return same_name(x, y); });
}

std::size_t directories_in_current(const DosName& name, std::string_view current) {
  std::vector<std::string> current_parts;
  // Splitting "" would give one empty part, which could match an empty first part of the name.
  if (!current.empty()) current_parts = split_dos_name(current).parts;
  // Cannot wrap: for_each_part yields a part even for an empty path.
  const std::size_t directories = name.parts.size() - 1;
  std::size_t shared = 0;
  while (shared < directories && shared < current_parts.size() &&
         same_name(name.parts[shared], current_parts[shared])) {
    ++shared;
  }
  return shared;
}

std::optional<std::string> short_form(std::string_view part) {
  std::string form;
  std::size_t base = 0;
  std::optional<std::size_t> extension;  // set once the part has its dot
  for (const char c : part) {
    if (c == '.') {
      if (extension) return std::nullopt;
      extension = 0;
      form += '.';
    } else if (!extension && base < base_name_width) {
      ++base;
      form += upper_case(c);
    } else {
      if (!extension) {
        extension = 0;
        form += '.';
      }
      if (*extension < extension_width) {
        ++*extension;
        form += upper_case(c);
      }
    }
  }
  // Holds only for a written dot with nothing after it; a dot put in above is followed by a
  // character at once.
  if (extension == 0) form.pop_back();
  return form;
}

}  // namespace quillmar
