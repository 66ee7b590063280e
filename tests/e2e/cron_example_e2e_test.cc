// The manual page's cron line, run as cron runs it: its command by /bin/sh
// with cron's environment alone (PATH=/usr/bin:/bin), starting in the home
// directory, with this build's program put in for the installed one and the
// test's directories for the board's. Quiet when the run lists the board;
// the diagnostic line and the exit status, for the mail, when it does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/program_run.h"
#include "e2e/shell_run.h"
#include "manual/manual_page_source.h"

namespace quillmar::e2e {
namespace {

namespace fs = std::filesystem;

// What the page's example names, and what the test puts in its place.
constexpr std::string_view installed_program = "/usr/local/bin/quillmar";
constexpr std::string_view board_directory = "/srv/bbs/gfiles/";
constexpr std::string_view listing_directory = "/srv/bbs/lists";

// A line of the page's source as it reads when shown.
std::string unescaped(std::string_view source) {
  static constexpr std::pair<std::string_view, std::string_view> escapes[] = {
      {"\\e", "\\"}, {"\\-", "-"}, {"\\(aq", "'"}, {"\\(dq", "\""}};
  std::string shown;
  while (!source.empty()) {
    bool replaced = false;
    for (const auto& [escape, text] : escapes) {
      if (source.starts_with(escape)) {
        shown += text;
        source.remove_prefix(escape.size());
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      shown += source.front();
      source.remove_prefix(1);
    }
  }
  return shown;
}

// A line of a crontab: the five fields of its schedule, then its command.
const std::regex crontab_line(R"(([0-9*,/-]+ ){5}(.*))");

// The first crontab line of `lines`, as shown.
std::string first_crontab_line(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const std::string shown = unescaped(line);
    if (std::regex_match(shown, crontab_line)) return shown;
  }
  ADD_FAILURE() << "no crontab line";
  return "";
}

// The command of the crontab line under EXAMPLES.
std::string cron_command() {
  const std::string line = first_crontab_line(test::manual_page_section("EXAMPLES"));
  std::smatch fields;
  return std::regex_match(line, fields, crontab_line) ? fields[2].str() : "";
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "the cron line does not name " << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Whether a line of `output` begins with `start` and holds `text` after it.
bool has_line(const std::string& output, std::string_view start, std::string_view text = "") {
  return std::ranges::any_of(test::lines_of(output), [&](const std::string& line) {
    return line.starts_with(start) && line.find(text, start.size()) != std::string::npos;
  });
}

class CronExample : public testing::Test {
 public:
  // Runs the page's command on `board_argument` as cron would.
  ShellResult run_as_cron(const std::string& board_argument) const {
    std::string command = replaced(cron_command(), installed_program, QUILLMAR_EXECUTABLE);
    command = replaced(command, board_directory, board_argument);
    command = replaced(command, listing_directory, lists.path().string());
    return run_shell(home.path(),
                     "exec env -i PATH=/usr/bin:/bin SHELL=/bin/sh HOME=\"$PWD\" /bin/sh -c "
                     "\"$CRON_COMMAND\"",
                     {{"CRON_COMMAND", command}});
  }

  TemporaryDirectory home;
  TemporaryDirectory lists;
  TemporaryDirectory board;
};

TEST_F(CronExample, IsQuietWhenTheRunListsTheBoard) {
  const fs::path sample_listing = QUILLMAR_SAMPLE_LISTING;
  fs::copy_file(sample_listing.parent_path() / "USER.LST", board.host("USER.LST"));

  const ShellResult result = run_as_cron(board.argument());

  EXPECT_EQ(result.output, "");
  EXPECT_TRUE(lists.read_file("USERLIST.TXT") == read_file(sample_listing));
  EXPECT_TRUE(fs::is_empty(home.path())) << "the listing belongs in the listing's directory";
}

TEST_F(CronExample, MailsTheDiagnosticAndTheStatusOfAFailedRun) {
  const ShellResult result = run_as_cron(board.argument() + "MISSING/");

  EXPECT_TRUE(has_line(result.output, "quillmar: " + board.host("MISSING"), "(76 Path not found)"))
      << result.output;
  EXPECT_TRUE(has_line(result.output, "quillmar: exit status 76")) << result.output;
}

TEST_F(CronExample, MailsARunThatListedNothing) {
  const ShellResult result = run_as_cron(board.argument());

  EXPECT_TRUE(has_line(result.output, "quillmar: " + board.host("USER.LST"), "nothing listed"))
      << result.output;
  EXPECT_TRUE(has_line(result.output, "quillmar: exit status 2")) << result.output;
}

// The README shows the operator the page's line, the one tested here.
TEST(CronExampleInTheReadme, IsThePagesLine) {
  const std::vector<std::string> readme = test::lines_of(test::file_text(QUILLMAR_README));
  EXPECT_EQ(first_crontab_line(readme), first_crontab_line(test::manual_page_section("EXAMPLES")));
}

}  // namespace
}  // namespace quillmar::e2e
