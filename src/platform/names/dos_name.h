// The rules of DOS names that every platform and the program share: case,
// separators, a name taken apart, and the short form of one part.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmar {

// The widths of the two fields of a short name: "USERLIST.TXT".
inline constexpr std::size_t base_name_width = 8;
inline constexpr std::size_t extension_width = 3;

// DOS knows no case: letters a to z are upper-cased, other bytes stay.
constexpr char upper_case(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string upper_case(std::string_view name);
// Letters A to Z lower-cased: the spelling a host name most often has.
std::string lower_case(std::string_view name);

// True when the two names differ at most in the case of letters a to z.
bool same_name(std::string_view a, std::string_view b);

// Backslash and slash both separate the parts of a path.
inline constexpr std::string_view separators = "\\/";
constexpr bool is_separator(char c) { return separators.find(c) != std::string_view::npos; }

// A control character or one of `"+,:;<=>[]|`: never part of a file's name.
bool is_refused_character(char c);

// The grammar of a DOS name, the one home of it: an optional drive ("C:"),
// an optional root (a separator first), then parts, each ended by a
// separator but the last. Every reader of names takes them apart with it.
struct WrittenName {
  std::optional<char> drive;  // the character before the colon, upper-cased
  std::string_view root;      // the root's separator as written, empty for none
  std::string_view path;      // the parts and the separators between them
};
WrittenName take_apart(std::string_view name);

// Calls `take(part, separator)` for each part of a written name's `path`,
// with the separator that ends it, empty for the last part (which is empty
// when the path ends in a separator).
template <class Take>
void for_each_part(std::string_view path, Take take) {
  for (std::size_t end = path.find_first_of(separators); end != std::string_view::npos;
       end = path.find_first_of(separators)) {
    take(path.substr(0, end), path.substr(end, 1));
    path.remove_prefix(end + 1);
  }
  take(path, std::string_view{});
}

struct DosName {
  char drive = 0;                  // the upper-cased drive letter, 0 when none is given
  bool from_root = false;          // the path begins with a separator
  std::vector<std::string> parts;  // never empty; a part may be empty
};

// The name ends at a NUL, as DOS's zero-terminated names do.
DosName split_dos_name(std::string_view name);

// True when the two names are the same DOS name: the same drive, both from
// the root or neither, and the same parts but for case, whichever
// separators they are written with.
bool same_dos_name(std::string_view a, std::string_view b);

// How many of the directories of `name` (its parts but the last), from the
// first on, are the parts of `current`, a current directory as DOS writes
// it ("BBS\GFILES", "" for the root). A platform follows those to the
// directories that the current directory was made of, so that the names it
// gave out lead back there whatever the neighbours of those directories are
// called; the caller checks that `name` is rooted on the current
// directory's drive.
std::size_t directories_in_current(const DosName& name, std::string_view current);

// The short form of one part of a name: upper case, a base name of eight
// characters at most, the characters past the eighth going on as the
// extension, and an extension of three at most, so `longdirectory` is
// `LONGDIRE.CTO` and `abc.defg` is `ABC.DEF`. A dot written after the one put
// in that way is a second dot like any other: nothing when the part has one.
// "USER." is "USER": an empty extension has no dot.
std::optional<std::string> short_form(std::string_view part);

}  // namespace quillmar
