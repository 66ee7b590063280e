// The line for the log over the in-memory platform: one after each failure
// report, with the host's account of the refusal or the program's own
// reason; the ends that list nothing; nothing when standard error is the
// console.
#include <gtest/gtest.h>

#include <string>

#include "driver/run.h"
#include "fake/fake_dos.h"
#include "fixtures/board.h"
#include "fixtures/records.h"

namespace quillmar {
namespace {

using Call = FakeDos::Call;

TEST(Diagnostic, FollowsEveryEndThatListedNothingOrFailed) {
  struct Case {
    const char* name;
    const char* tail;
    bool list_there;
    bool short_write;
    const char* diagnostic;
  };
  for (const Case& c : {
           Case{"missing directory", "C:\\NODIR\\", true, false,
                "quillmar: open C:\\NODIR\\USER.LST rw: path_not_found (76 Path not found)\n"},
           Case{"bad name", " c:\\bbs\\A*", true, false,
                "quillmar: c:\\bbs\\A*USER.LST: not a name DOS allows for a file (64 Bad file "
                "name)\n"},
           Case{"full disk", "C:\\BBS\\", true, true,
                "quillmar: write 6 512: disk full (61 Disk full)\n"},
           Case{"missing list", "C:\\BBS\\", false, false,
                "quillmar: C:\\BBS\\USER.LST: no such file, nothing listed\n"},
       }) {
    FakeDos dos;
    test::set_up_board(dos, c.tail);
    std::string list;
    for (int i = 0; i < 3; ++i) list += test::record("ANN", "S", "C", "Z");
    if (c.list_there) dos.add_file(test::list_name, list);
    if (c.short_write) dos.short_write(2, 10);
    dos.set_standard_error_apart(true);
    static_cast<void>(run(dos));
    EXPECT_EQ(dos.standard_error_bytes(), c.diagnostic) << c.name;

    FakeDos console;
    test::set_up_board(console, c.tail);
    if (c.list_there) console.add_file(test::list_name, list);
    if (c.short_write) console.short_write(2, 10);
    static_cast<void>(run(console));
    EXPECT_EQ(console.standard_error_bytes(), "") << c.name;
    EXPECT_EQ(console.stdout_bytes(), dos.stdout_bytes()) << c.name;
  }
}

// A directory typed without its separator gets a hint after the line.
TEST(Diagnostic, HintsAtTheSeparatorOfADirectoryTypedWithoutIt) {
  FakeDos dos;
  test::set_up_board(dos, "c:\\bbs");
  dos.set_standard_error_apart(true);
  EXPECT_EQ(run(dos), 2);
  EXPECT_EQ(dos.standard_error_bytes(),
            "quillmar: C:\\BBSUSER.LST: no such file, nothing listed\n"
            "quillmar: hint: c:\\bbs is a directory: type it with its trailing separator, "
            "c:\\bbs\\\n");
}

}  // namespace
}  // namespace quillmar
