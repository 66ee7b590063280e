/*
 * Writes the program's fixed texts through the console's write_line, so they follow its mode and
 * wrapping. The banner is the version text between two empty lines, and the help is the usage text
 * with a pointer to the manual page, so a change to either inner text shows in both places.
 */
#include "driver/banner.h"

#include <string>
#include <string_view>

namespace quillmar {
namespace {

constexpr std::string_view program_name = "Quillmar";
// 0xE1 is the sharp s of code page 437, which reads here as a beta.
constexpr std::string_view version_text =
    "1.01-\xE1"
    "eta";
constexpr std::string_view title_text = "Corvessa 2.7 User Name/Address";
constexpr std::string_view author_credit = "Z.Orvo";
// Its own spaces add to those joined puts in, so two stand on each side of the date.
constexpr std::string_view date_text = " 13 Mar 1995 ";
constexpr std::string_view release_text = "Supplemental Release (a)";

std::string joined(std::string_view a, std::string_view b, std::string_view c) {
  std::string line(a);
  line += ' ';
  line += b;
  line += ' ';
  line += c;
  return line;
}

}  // namespace

void print_banner(Console& console) {
  console.write_line("");
  print_version(console);
  console.write_line("");
}

void print_version(Console& console) {
  console.write_line(joined(program_name, version_text, title_text));
  console.write_line(joined(author_credit, date_text, release_text));
}

void print_help(Console& console) {
  print_usage(console);
  console.write_line("See the manual page: man quillmar");
}

void print_usage(Console& console) {
  console.write_line("syntax: QUILLMAR <drive:\\pathtouserlst>");
  console.write_line("i.e   : QUILLMAR C:\\Bbs\\Gfiles\\");
  console.write_line("Include Trailing \"\\\" Backslash");
  console.write_line("Output: USERLIST.TXT (overwritten)");
}

}  // namespace quillmar
