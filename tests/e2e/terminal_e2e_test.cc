// The built program on a real terminal: a tmux pane of known size whose
// screen and cursor are read back after the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "e2e/terminal_session.h"
#include "fixtures/records.h"

namespace quillmar::e2e {
namespace {

namespace rec = test;

std::string trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

const std::string banner_line =
    "Quillmar 1.01-\u00DF"
    "eta Corvessa 2.7 User Name/Address";
const std::string credit_line = "Z.Orvo  13 Mar 1995  Supplemental Release (a)";

struct Case {
  const char* name;
  int columns;
  // What the shell puts on the screen before the run, the cursor last.
  const char* before;
  // The rows expected after the run (from 1; the rest blank), trailing
  // spaces dropped, and the cursor (from 0) as tmux tells it.
  std::vector<std::pair<int, std::string>> rows;
  int cursor_x;
  int cursor_y;
  // The progress line's row when it did not scroll afterwards (tmux keeps
  // the written trailing space only then); 0 for none.
  int progress_row;
  friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

class TerminalRun : public testing::TestWithParam<Case> {};

TEST_P(TerminalRun, ShowsTheBannerAndOneProgressLineAndLeavesTheRestAlone) {
  if (!TerminalSession::available()) GTEST_SKIP() << "tmux is not installed";
  const Case& c = GetParam();
  TemporaryDirectory board;
  write_file(board.path() / "USER.LST", rec::record("A", "B", "C", "D") +
                                            rec::record("ANN", "1 MAIN ST", "TOWN, ST", "1") +
                                            rec::record("", "", "", ""));
  const std::filesystem::path dir = board.path();
  const TerminalSession session(
      dir,
      "clear\nprintf '" + std::string(c.before) + "'\nstty -g > before\n" + QUILLMAR_EXECUTABLE +
          " " + board.argument() + "\nstty -g > after\ntouch done\nwhile :; do sleep 1; done\n",
      c.columns);
  ASSERT_TRUE(wait_until([&] { return session.has("done"); }));
  const std::vector<std::string> rows = session.rows();
  ASSERT_EQ(rows.size(), 25u);
  std::vector<std::string> expected(25);
  for (const auto& [row, text] : c.rows) expected[static_cast<std::size_t>(row - 1)] = text;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(trimmed(rows[r]), expected[r]) << "row " << r + 1;
  }
  if (c.progress_row > 0) {
    const std::string& progress = rows[static_cast<std::size_t>(c.progress_row - 1)];
    EXPECT_TRUE(progress.starts_with("Reading : 100% - 3 ")) << progress;
  }
  EXPECT_EQ(session.cursor(),
            "1 " + std::to_string(c.cursor_x) + "," + std::to_string(c.cursor_y) + "\n");
  EXPECT_EQ(read_file(dir / "after"), read_file(dir / "before"));
  EXPECT_EQ(session.scroll_region(), "0 24\n");
  EXPECT_TRUE(read_file(dir / "USERLIST.TXT"));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TerminalRun,
    testing::Values(
        Case{"EightyColumns",
             80,
             "earlier\\nshell output\\n\\033[25;1HLASTROW\\033[5;1H",
             {{1, "earlier"},
              {2, "shell output"},
              {6, banner_line},
              {7, credit_line},
              {9, "Reading : 100% - 3"},
              {25, "LASTROW"}},
             0,
             9,
             9},
        Case{"FortyColumns",
             40,
             "\\033[25;1HLASTROW\\033[5;1H",
             {{6, banner_line.substr(0, 41)},  // the sharp s takes two bytes
              {7, "e/Address"},
              {8, credit_line.substr(0, 40)},
              {9, "e (a)"},
              {11, "Reading : 100% - 3"},
              {25, "LASTROW"}},
             0,
             11,
             11},
        Case{"StartedOnTheLastRow",
             80,
             "top\\n\\033[25;1HLASTROW",
             {{20, banner_line}, {21, credit_line}, {23, "Reading : 100% - 3"}, {25, "LASTROW"}},
             0,
             23,
             0}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(TerminalFailure, ReportAndKeyWaitFollowTheCursorAndKeepTheLastRow) {
  if (!TerminalSession::available()) GTEST_SKIP() << "tmux is not installed";
  TemporaryDirectory board;
  const std::filesystem::path dir = board.path();
  const TerminalSession session(
      dir, "clear\nprintf '\\033[25;1HLASTROW\\033[5;1H'\n" +
               recording_its_pid("'" + std::string(QUILLMAR_EXECUTABLE) + "' '" + board.argument() +
                                 "NOSUCHDI/'") +
               "\ntouch done\nwhile :; do sleep 1; done\n");
  ASSERT_TRUE(wait_until([&] { return session.has("pid"); }));
  const pid_t pid = session.pid();
  ASSERT_GT(pid, 0);
  // The wait empties the type-ahead after its pause: one key once it reads.
  ASSERT_TRUE(wait_until([&] { return blocked_call(pid) == key_wait_call; }));
  ASSERT_TRUE(
      wait_until([&] { return session.screen().find("Hit any key") != std::string::npos; }));
  session.type("x");
  ASSERT_TRUE(wait_until([&] { return session.has("done"); }));
  const std::vector<std::string> rows = session.rows();
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(trimmed(rows[5]), banner_line);
  EXPECT_TRUE(rows[9].starts_with("Path not found in module QUILLMAR at address ")) << rows[9];
  EXPECT_EQ(trimmed(rows[10]), "");
  // The key may be echoed after the prompt.
  EXPECT_TRUE(rows[11].starts_with("Hit any key to return to system")) << rows[11];
  EXPECT_EQ(trimmed(rows[24]), "LASTROW");
  EXPECT_EQ(session.cursor(), "1 0,12\n");
  EXPECT_EQ(session.scroll_region(), "0 24\n");
}

TEST(StreamOutput, AReaderThatGoesAwayDoesNotStopTheRun) {
  TemporaryDirectory board;
  const std::filesystem::path dir = board.path();
  constexpr int records = 3000;
  ASSERT_EQ(std::system((std::string(QUILLMAR_GENERATOR) + " --records " + std::to_string(records) +
                         " --seed 7 " + (dir / "USER.LST").string())
                            .c_str()),
            0);
  // The reader takes the first 20 bytes and leaves: the writes after that
  // fail, and the listing is still written whole.
  const std::string status =
      output_of("cd " + dir.string() + " && { " + QUILLMAR_EXECUTABLE + " " + board.argument() +
                " </dev/null; echo $? > status; } | head -c 20 >/dev/null;"
                " cat status");
  EXPECT_EQ(status, "0\n");
  const auto listing = read_file(dir / "USERLIST.TXT");
  ASSERT_TRUE(listing);
  std::size_t blocks = 0;
  for (std::size_t at = 0; (at = listing->find("[EOU] ", at)) != std::string::npos; ++at) ++blocks;
  EXPECT_EQ(blocks, static_cast<std::size_t>(records));
  EXPECT_NE(listing->find("RECORD    : " + std::to_string(records) + " \r\n"), std::string::npos);
}

}  // namespace
}  // namespace quillmar::e2e
