// The board that the runs over the in-memory platform work on: C:\BBS holds
// the user list, C:\WORK is the current directory and gets the listing.
#pragma once

#include <string_view>

#include "support/fake_dos.h"

namespace quillmar::test {

inline constexpr const char* list_name = "C:\\BBS\\USER.LST";
inline constexpr const char* report_name = "C:\\WORK\\USERLIST.TXT";

// The directories of the board, with `command_tail` as the program's tail.
inline void set_up_board(FakeDos& dos, std::string_view command_tail = "C:\\BBS\\") {
  dos.add_directory("C:\\BBS");
  dos.set_current_directory('C', "WORK");
  dos.set_command_tail(Bytes(command_tail));
}

}  // namespace quillmar::test
