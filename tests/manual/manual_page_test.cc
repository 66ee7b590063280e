// The manual page against the program: its message list and exit statuses
// are read from the page's source and compared with what the program itself
// reports, so that a change to either shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "console/failure_report.h"
#include "driver/end_of_run.h"
#include "driver/run.h"
#include "errors/run_error.h"
#include "fake/fake_dos.h"
#include "manual/manual_page_source.h"
#include "platform/host/low_level_fault.h"

namespace quillmar {
namespace {

using test::file_text;
using test::lines_of;

// The sections this file reads, by their names.
std::vector<std::string> section(const std::string& name) {
  return test::manual_page_section(name);
}

// An item of a tagged list (.TP): its tag without the font macro, and its
// text up to the next item or paragraph macro, the lines joined by spaces.
struct TaggedItem {
  std::string tag;
  std::string text;
};

std::vector<TaggedItem> tagged_items(const std::vector<std::string>& lines) {
  std::vector<TaggedItem> items;
  bool in_item = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.starts_with(".PD")) continue;  // spacing only
    if ((line == ".TP" || line.starts_with(".TP ")) && i + 1 < lines.size()) {
      std::string tag = lines[++i];
      if (tag.starts_with(".B ") || tag.starts_with(".I ")) tag.erase(0, 3);
      items.push_back({tag, ""});
      in_item = true;
    } else if (line.starts_with(".PP") || line.starts_with(".IP") || line.starts_with(".SS")) {
      in_item = false;
    } else if (in_item) {
      std::string& text = items.back().text;
      text += text.empty() ? line : " " + line;
    }
  }
  return items;
}

// How the page quotes a text of the program.
std::string as_quoted_in_page(std::string_view text) {
  return "\\(lq" + std::string(text) + "\\(rq";
}

// The error numbers of each text the program reports for one: a message of
// its table has one number, the text of a number without a message many.
std::map<std::string, std::vector<std::uint8_t>> numbers_by_text() {
  std::map<std::string, std::vector<std::uint8_t>> numbers;
  for (int n = 0; n < 256; ++n) {
    const auto number = static_cast<std::uint8_t>(n);
    numbers[std::string(message_text(ReportNumber{number}))].push_back(number);
  }
  return numbers;
}

TEST(ManualPage, DiagnosticsListEveryMessageWithItsExitStatus) {
  std::map<std::string, int> page;
  for (const TaggedItem& item : tagged_items(section("DIAGNOSTICS"))) {
    page[item.text] = std::stoi(item.tag);
  }
  std::map<std::string, int> program;
  for (const auto& [text, numbers] : numbers_by_text()) {
    if (numbers.size() > 1) continue;
    program[text] = exit_status(RunFailure(ReportNumber{numbers.front()}, CallSite::current()));
  }
  EXPECT_EQ(page, program);
}

TEST(ManualPage, DiagnosticsNameTheTextOfANumberWithoutMessage) {
  std::string prose;
  for (const std::string& line : section("DIAGNOSTICS")) prose += line + " ";
  for (const auto& [text, numbers] : numbers_by_text()) {
    if (numbers.size() > 1) {
      EXPECT_NE(prose.find(as_quoted_in_page(text)), std::string::npos) << text;
    }
  }
}

// The exit statuses the page gives a number to, each with the texts of the
// program that its line must quote.
std::map<int, std::vector<std::string>> program_exit_statuses() {
  std::map<int, std::vector<std::string>> statuses;

  FakeDos usage;
  statuses[run(usage)];
  FakeDos help;
  help.set_command_tail("--help");
  statuses[run(help)];

  FakeDos too_old;
  too_old.set_version({2, 0});
  const int start_up_status = run(too_old);
  std::string start_up_text = too_old.direct_bytes();
  std::erase_if(start_up_text, [](char c) { return c == '\r' || c == '\n'; });
  statuses[start_up_status].push_back(start_up_text);

  const RunFailure internal(ReportNumber::internal_failure, CallSite::current());
  statuses[exit_status(internal)].push_back(std::string(message_text(internal.number())));

  // The low-level faults end the process from its signal handler; their
  // status is checked end to end with the reports (LowLevelFault), and their
  // numbers below.
  statuses[low_level_fault_status];
  return statuses;
}

TEST(ManualPage, ExitStatusListsTheProgramsStatuses) {
  std::map<int, std::string> page;
  for (const TaggedItem& item : tagged_items(section("EXIT STATUS"))) {
    // The one tag that is no number stands for the error numbers.
    if (item.tag == "n") continue;
    page[std::stoi(item.tag)] = item.text;
  }
  const std::map<int, std::vector<std::string>> program = program_exit_statuses();
  ASSERT_EQ(page.size(), program.size());
  for (const auto& [status, texts] : program) {
    ASSERT_TRUE(page.contains(status)) << "no line for status " << status;
    for (const std::string& text : texts) {
      EXPECT_NE(page[status].find(as_quoted_in_page(text)), std::string::npos)
          << "status " << status << " does not name " << text;
    }
  }
}

// How the page writes a text of the program: its hyphens as hyphens, not
// as the dashes roff would make of them.
std::string as_written_in_page(std::string_view text) {
  std::string written;
  for (const char c : text) written += c == '-' ? std::string("\\-") : std::string(1, c);
  return written;
}

TEST(ManualPage, LowLevelFaultsAreNamedWithTheirReports) {
  std::string status_line;
  for (const TaggedItem& item : tagged_items(section("EXIT STATUS"))) {
    if (item.tag == std::to_string(low_level_fault_status)) status_line = item.text;
  }
  std::string prose;
  for (const std::string& line : section("DIAGNOSTICS")) prose += line + " ";
  for (const LowLevelFaultReport& report : low_level_fault_reports) {
    EXPECT_NE(status_line.find(report.number), std::string::npos) << report.number;
    EXPECT_NE(prose.find(report.number), std::string::npos) << report.number;
    EXPECT_NE(prose.find(as_quoted_in_page(as_written_in_page(report.text))), std::string::npos)
        << report.text;
  }
}

// The table of exit statuses under `heading` in a Markdown document, as its
// source lines.
std::vector<std::string> exit_status_table(const char* document, std::string_view heading) {
  std::vector<std::string> table;
  bool inside = false;
  for (const std::string& line : lines_of(file_text(document))) {
    if (line.starts_with("#")) inside = line == heading;
    if (inside && line.starts_with("|")) table.push_back(line);
  }
  EXPECT_FALSE(table.empty()) << "no exit status table in " << document;
  return table;
}

// The page tells the ends that the exit status tables of the README and of
// the failures in detail tell: each signal they name and each message they
// quote.
TEST(ManualPage, ExitStatusTellsWhatTheDocumentsTablesTell) {
  std::string page;
  for (const std::string& line : section("EXIT STATUS")) page += line + " ";
  std::vector<std::string> rows = exit_status_table(QUILLMAR_README, "## Exit status");
  std::ranges::copy(exit_status_table(QUILLMAR_FAILURES_DOCUMENT, "## Exit status"),
                    std::back_inserter(rows));
  for (const std::string& row : rows) {
    for (std::size_t at = row.find("SIG"); at != std::string::npos; at = row.find("SIG", at)) {
      const std::size_t end = row.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", at);
      const std::string signal = row.substr(at, end - at);
      EXPECT_NE(page.find(signal), std::string::npos) << signal;
      at = end;
    }
    for (std::size_t at = row.find('"'); at != std::string::npos; at = row.find('"', at)) {
      const std::size_t end = row.find('"', at + 1);
      ASSERT_NE(end, std::string::npos) << row;
      const std::string message = row.substr(at + 1, end - at - 1);
      EXPECT_NE(page.find(as_quoted_in_page(message)), std::string::npos) << message;
      at = end + 1;
    }
  }
}

// The user block shown in the page is the sample listing's first, but for
// the trailing spaces that a page's source cannot hold.
TEST(ManualPage, ListingExampleIsTheSamplesFirstBlock) {
  std::vector<std::string> shown;
  bool inside = false;
  for (const std::string& line : section("DESCRIPTION")) {
    if (line == ".EX")
      inside = true;
    else if (line == ".EE")
      break;
    else if (inside)
      shown.push_back(line);
  }
  std::vector<std::string> sample = lines_of(file_text(QUILLMAR_SAMPLE_LISTING));
  sample.resize(shown.size());
  for (std::string& line : sample) {
    while (line.ends_with(' ')) line.pop_back();
    // A hyphen in a page's source is written escaped.
    for (std::size_t at = 0; (at = line.find('-', at)) != std::string::npos; at += 2)
      line.insert(at, "\\");
  }
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown, sample);
}

}  // namespace
}  // namespace quillmar
