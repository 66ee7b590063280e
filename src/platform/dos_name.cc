/*
 * Peels the drive, then one leading separator, off a DOS name and cuts what remains into parts.
 */
#include "platform/posix/dos_name.h"

#include "platform/posix/name_match.h"

namespace quillmar::posix {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

DosName split_dos_name(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  DosName dos;
  if (name.size() >= 2 && name[1] == ':') {
    dos.drive = upper_case(name.substr(0, 1))[0];
    name.remove_prefix(2);
  }
  if (!name.empty() && is_separator(name.front())) {
    dos.from_root = true;
    name.remove_prefix(1);
  }
  std::string part;
  for (const char c : name) {
    if (is_separator(c)) {
      dos.parts.push_back(std::move(part));
      // The move leaves the contents of `part` unspecified.
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  // Pushed even when empty: "C:\" gives one empty part, "a\" gives "a" and an empty one.
  dos.parts.push_back(std::move(part));
  return dos;
}

}  // namespace quillmar::posix
