/*
 * Splits the program's name off a command line and returns the rest without its double quotes,
 * which go last because an opening quote decides where the name ends.
 */
#include "platform/windows/command_line.h"

#include <algorithm>

namespace quillmar::windows {
namespace {

constexpr wchar_t quote = L'"';

// Where the program's name ends on the command line.
std::wstring_view::size_type end_of_program_name(std::wstring_view command_line) {
  if (command_line.starts_with(quote)) {
    const auto closing = command_line.find(quote, 1);
    // An unclosed quote makes the whole line the name, leaving an empty tail.
    return closing == std::wstring_view::npos ? command_line.size() : closing + 1;
  }
  return std::min(command_line.find_first_of(L" \t"), command_line.size());
}

}  // namespace

std::wstring command_tail_of(std::wstring_view command_line) {
  std::wstring tail(command_line.substr(end_of_program_name(command_line)));
  std::erase(tail, quote);
  return tail;
}

}  // namespace quillmar::windows
