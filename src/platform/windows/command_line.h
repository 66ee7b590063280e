// The command tail of a Windows command line.
#pragma once

#include <string>
#include <string_view>

namespace quillmar::windows {

// What follows the program's name on `command_line`, as the operator typed
// it, with every double quote taken out. The name ends as Windows ends it:
// one that begins with a double quote at the next one, any other at the
// first space or tab. A quote only groups (cmd's completion puts a path with
// a space between quotes, "C:\My BBS\"), and no file name holds one; a
// backslash is always a separator, never an escape, so the backslash before
// a closing quote stays. Spaces and tabs stay where they stand, inside the
// quotes and outside them.
std::wstring command_tail_of(std::wstring_view command_line);

}  // namespace quillmar::windows
