// How a run ends: the exit status that tells a new listing from an old one
// left in place, the help and the version, and the line for the log that
// standard error gets when it is not the console.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "e2e/shell_run.h"
#include "e2e/terminal_session.h"
#include "fixtures/records.h"

namespace quillmar::e2e {
namespace {

namespace fs = std::filesystem;

const std::string old_listing = "yesterday's listing\r\n";

std::string usage_text() {
  return "syntax: QUILLMAR <drive:\\pathtouserlst>\r\n"
         "i.e   : QUILLMAR C:\\Bbs\\Gfiles\\\r\n"
         "Include Trailing \"\\\" Backslash\r\n"
         "Output: USERLIST.TXT (overwritten)\r\n";
}

class RunEnd : public testing::Test {
 protected:
  fs::path listing() const { return work.path() / "USERLIST.TXT"; }
  std::vector<std::string> work_entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(work.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  TemporaryDirectory board;  // holds USER.LST
  TemporaryDirectory work;   // the working directory: USERLIST.TXT
};

// 0 only when USERLIST.TXT now holds the listing of the list read, or the
// help or the version was asked for; 2 when nothing was listed and nothing
// failed, the earlier listing left as it was.
TEST_F(RunEnd, StatusTellsWhetherTheListingIsNew) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> list;  // none: no USER.LST
    int status;
    bool listed;
  };
  const std::string record = test::record("ANN", "S", "C", "Z");
  for (const Case& c : {
           Case{"no argument", {}, record, 2, false},
           Case{"spaces only", {"   "}, record, 2, false},
           Case{"missing list", {board.argument()}, std::nullopt, 2, false},
           Case{"empty list", {board.argument()}, "", 2, false},
           Case{"listed", {board.argument()}, record, 0, true},
           Case{"help", {"--help"}, record, 0, false},
           Case{"version", {"--version"}, record, 0, false},
       }) {
    write_file(listing(), old_listing);
    fs::remove(board.path() / "USER.LST");
    if (c.list) write_file(board.path() / "USER.LST", *c.list);
    const ProgramResult result = run_program(work.path(), c.arguments);
    EXPECT_EQ(result.exit_status, c.status) << c.name;
    EXPECT_EQ(read_file(listing()),
              c.listed ? test::block(" 1 ", "ANN", "S", "C", "Z") : old_listing)
        << c.name;
  }
}

// Each option is the whole argument: its text, no bell, nothing created (a
// "-HUSER.LST" made and removed included).
TEST_F(RunEnd, OptionsPrintTheirTextAndCreateNothing) {
  const std::string help =
      test::banner_stream() + usage_text() + "See the manual page: man quillmar\r\n";
  const std::string version =
      "Quillmar 1.01-\xE1"
      "eta Corvessa 2.7 User Name/Address\r\n"
      "Z.Orvo  13 Mar 1995  Supplemental Release (a)\r\n";
  struct Case {
    const char* argument;
    const std::string& output;
  };
  for (const Case& c : {Case{"--help", help}, Case{"-h", help}, Case{"-?", help}, Case{"/?", help},
                        Case{"--version", version}}) {
    const ProgramResult result = run_program(work.path(), {c.argument});
    EXPECT_EQ(result.exit_status, 0) << c.argument;
    EXPECT_EQ(result.output, c.output) << c.argument;
    EXPECT_TRUE(work_entries().empty()) << c.argument;
  }
}

// A directory named like an option is typed as a path.
TEST_F(RunEnd, DirectoryNamedLikeAnOptionIsTypedAsAPath) {
  fs::create_directory(work.path() / "-h");
  write_file(work.path() / "-h" / "USER.LST", test::record("ANN", "S", "C", "Z"));
  const ProgramResult result = run_program(work.path(), {"./-h/"});
  EXPECT_EQ(result.exit_status, 0) << result.output;
  EXPECT_EQ(read_file(listing()), test::block(" 1 ", "ANN", "S", "C", "Z"));
}

// Standard error apart from the console: cron's mail with standard output
// thrown away, and one log that takes both. The line follows the report or
// the zero-bytes line, and names the host's path and reason.
TEST_F(RunEnd, StandardErrorGetsTheHostsPathAndReason) {
  const std::string record = test::record("ANN", "S", "C", "Z");
  const std::string at = board.path().string();
  struct Case {
    const char* name;
    std::string argument;
    std::optional<std::string> list;
    bool listing_is_a_directory;
    std::string diagnostic;
  };
  for (const Case& c : {
           Case{"missing directory", board.argument() + "NODIR/", record, false,
                "quillmar: " + at +
                    "/NODIR/USER.LST: No such file or directory (76 Path not found)\n"},
           Case{"listing a directory", board.argument(), record, true,
                "quillmar: " + listing().string() +
                    ": Is a directory (75 Path/File access error)\n"},
           Case{"missing list", board.argument(), std::nullopt, false,
                "quillmar: " + at + "/USER.LST: no such file, nothing listed\n"},
           Case{"empty list", board.argument(), "", false,
                "quillmar: " + at + "/USER.LST: empty, nothing listed\n"},
           Case{"separator left off", at + "/G", std::nullopt, false,
                "quillmar: " + at + "/GUSER.LST: no such file, nothing listed\n" +
                    "quillmar: hint: " + at +
                    "/G is a directory: type it with its trailing separator, " + at + "/G/\n"},
       }) {
    // Each run finds the board as the case has it: an empty list goes.
    const auto set_up = [&] {
      fs::remove(board.path() / "USER.LST");
      if (c.list) write_file(board.path() / "USER.LST", *c.list);
      fs::create_directories(board.path() / "G");
      fs::remove_all(listing());
      if (c.listing_is_a_directory) fs::create_directory(listing());
    };
    set_up();
    const ShellResult cron = run_shell(work.path(), "\"$QUILLMAR\" \"$ARGUMENT\" >/dev/null",
                                       {{"ARGUMENT", c.argument}});
    EXPECT_EQ(cron.output, c.diagnostic) << c.name;

    set_up();
    const ShellResult logged =
        run_shell(work.path(), "\"$QUILLMAR\" \"$ARGUMENT\" >log 2>&1", {{"ARGUMENT", c.argument}});
    const std::string log = read_file(work.path() / "log").value_or("");
    EXPECT_TRUE(log.ends_with("\r\n" + c.diagnostic)) << c.name << ": " << log;
    EXPECT_TRUE(log.starts_with(test::banner_stream())) << c.name << ": " << log;
    fs::remove(work.path() / "log");
  }
}

// On the console the report is what the operator sees: nothing is added.
// With standard output redirected, the terminal gets the line.
TEST_F(RunEnd, TerminalGetsTheLineOnlyWhenStandardOutputGoesElsewhere) {
  if (!TerminalSession::available()) GTEST_SKIP() << "tmux is not installed";
  const std::string program =
      "'" + std::string(QUILLMAR_EXECUTABLE) + "' '" + board.argument() + "'";
  const TerminalSession session(work.path(), "clear\n" + program + "\necho first $?\n" + program +
                                                 " >out\necho second $?\ntouch done\n"
                                                 "while :; do sleep 1; done\n");
  ASSERT_TRUE(wait_until([&] { return session.has("done"); }));
  const std::string screen = session.screen();
  const std::string line =
      "quillmar: " + board.path().string() + "/USER.LST: no such file, nothing listed";
  const std::size_t first = screen.find("first 2");
  const std::size_t second = screen.find("second 2");
  ASSERT_NE(first, std::string::npos) << screen;
  ASSERT_NE(second, std::string::npos) << screen;
  EXPECT_NE(screen.find("USER.LST zero bytes"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("quillmar:"), screen.find(line, first)) << screen;
  EXPECT_LT(screen.find(line, first), second) << screen;
}

}  // namespace
}  // namespace quillmar::e2e
