// Every platform call of a conversion failed in turn, with every error the
// call can meet, and ended from outside at every call: each run ends with the
// report its error calls for, keeps the bytes written before, closes every
// channel and gives the state back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console/failure_report.h"
#include "console/percentage.h"
#include "driver/run.h"
#include "errors/run_error.h"
#include "fake/fake_dos.h"
#include "fake/scripted_termination.h"
#include "fixtures/board.h"
#include "fixtures/records.h"
#include "formats/number_text.h"
#include "platform/terminable_dos.h"

namespace quillmar {
namespace {

namespace rec = test;
using Call = FakeDos::Call;

using namespace test;
constexpr std::string_view report_marker = " in module QUILLMAR at address 1234:";

// Two whole records and a short last one that still holds every field.
std::string user_list() {
  return rec::record("ANN", "1 MAIN ST", "TOWN, ST", "12345") + rec::record("BO", "", "X", "9") +
         rec::record("CY", "ELM ROAD 7", "CITY", "0815").substr(0, 300);
}

struct Scenario {
  const char* name;
  std::optional<Bytes> old_report;  // nothing: the listing is created
  bool console;                     // standard input and output the console
  friend void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }
};

struct Fault {
  DosError error;
  std::optional<DosError> extended;
};

const std::vector<Fault> faults{
    {DosError::access_denied, {}},       {DosError::access_denied, DosError::sharing_violation},
    {DosError::too_many_open_files, {}}, {DosError::path_not_found, {}},
    {DosError::invalid_handle, {}},      {DosError::drive_not_ready, {}},
    {DosError::write_protected, {}},     {DosError::data_error, {}},
};

// Where in the run a call falls, told by its line in the fake's log.
enum class Site {
  list_open,
  report_open,
  report_create,
  created_close,
  list_close,
  report_close,
  current_directory,
  read_seek,
  read,
  length,
  write,
  move_to_end,
};

Site site_of(const std::string& line, const std::string& previous) {
  if (line.starts_with("open ")) {
    return line.find("USER.LST") != std::string::npos ? Site::list_open : Site::report_open;
  }
  if (line.starts_with("create ")) return Site::report_create;
  if (line.starts_with("close ")) {
    if (previous.starts_with("create ")) return Site::created_close;
    return line.starts_with("close 5") ? Site::list_close : Site::report_close;
  }
  if (line.starts_with("current_directory")) return Site::current_directory;
  if (line.starts_with("read_at ")) {
    return line.find("-> seek ") != std::string::npos ? Site::read_seek : Site::read;
  }
  if (line.starts_with("file_length")) return Site::length;
  if (line.starts_with("write ")) return Site::write;
  if (line.starts_with("seek_to_end")) return Site::move_to_end;
  ADD_FAILURE() << "a call this sweep does not expect: " << line;
  return Site::write;
}

// The error number the run ends with when the call at `site` fails so, or
// nothing when the program works on (a refusal with a fallback, or a close
// that loses nothing).
std::optional<ReportNumber> expected_error(Site site, const Fault& fault) {
  const bool sharing = fault.extended == DosError::sharing_violation;
  if (site == Site::current_directory) return ReportNumber::device_unavailable;
  switch (fault.error) {
    case DosError::write_protected:
      return ReportNumber::permission_denied;
    case DosError::drive_not_ready:
      return ReportNumber::disk_not_ready;
    case DosError::data_error:
      return ReportNumber::device_io_error;
    default:
      break;
  }
  switch (site) {
    case Site::list_open:
      // A refused read-write open falls back to write-only access, and the
      // first read through that handle is refused.
      if (fault.error == DosError::path_not_found) return ReportNumber::path_not_found;
      return ReportNumber::path_file_access_error;
    case Site::report_open:
      if (fault.error == DosError::access_denied) {
        return sharing ? ReportNumber::permission_denied : ReportNumber::path_file_access_error;
      }
      return ReportNumber::too_many_files;
    case Site::report_create:
      return fault.error == DosError::access_denied ? ReportNumber::path_file_access_error
                                                    : ReportNumber::too_many_files;
    case Site::created_close:
    case Site::list_close:
      return std::nullopt;
    case Site::report_close:
      return ReportNumber::path_file_access_error;
    case Site::read_seek:
    case Site::length:
    case Site::move_to_end:
      return ReportNumber::bad_record_number;
    case Site::read:
    case Site::write:
      return sharing ? ReportNumber::permission_denied : ReportNumber::path_file_access_error;
    case Site::current_directory:
      break;
  }
  return ReportNumber::device_unavailable;
}

// Whether a run's log shows the report opened on its channel.
bool report_opened(const std::vector<std::string>& log) {
  return std::ranges::any_of(log, [](const std::string& line) {
    return line.starts_with("open ") && line.find("USERLIST.TXT") != std::string::npos &&
           line.find(" -> ") == std::string::npos;
  });
}

// The numbers of the reports in standard output, in order.
std::vector<ReportNumber> reported_errors(const Bytes& out) {
  static const std::vector<std::uint8_t> numbers{5,  7,  14, 24, 25, 27, 52, 53, 54, 57,
                                                 61, 63, 64, 67, 68, 70, 71, 72, 75, 76};
  std::vector<ReportNumber> found;
  for (std::size_t at = out.find(report_marker); at != Bytes::npos;
       at = out.find(report_marker, at + 1)) {
    const std::size_t start = out.rfind("\r\n", at) + 2;
    const std::string_view text(out.data() + start, at - start);
    for (const std::uint8_t n : numbers) {
      if (message_text(ReportNumber{n}) == text) found.push_back(ReportNumber{n});
    }
  }
  return found;
}

// The progress line as it stands after `records` updates of a run over
// `user_list()`, from the caption on: rewritten in place on the screen, one
// update after the other in a stream.
std::string progress_after(int records, bool screen) {
  std::string line = "Reading :      - ";
  const auto length = static_cast<std::int32_t>(user_list().size());
  for (int k = 1; k <= records; ++k) {
    const auto read = std::min(static_cast<std::int32_t>(k * record_size), length);
    const std::string share(PercentageText().text_of(percentage(read, length)));
    const std::string counter = number_text(static_cast<float>(k));
    if (screen) {
      line.replace(10, share.size(), share);
      line.replace(16, std::string::npos, counter);
    } else {
      line += share + counter;
    }
  }
  return line;
}

// The progress line as the console shows it at the end of the run: in
// stream mode its text (a few records fit on one line), on the screen its
// row; empty when there is none.
std::string progress_shown(const FakeDos& dos, bool screen) {
  if (!screen) {
    const Bytes& stream = dos.stream_bytes();
    const std::size_t at = stream.find("Reading :");
    if (at == Bytes::npos) return "";
    std::string line(stream.substr(at));
    if (line.ends_with("\r\n")) line.resize(line.size() - 2);
    return line;
  }
  for (int row = 1; row <= 25; ++row) {
    const std::string text = dos.screen_row(row);
    if (text.starts_with("Reading :")) return text;
  }
  return "";
}

class FaultSweep : public testing::TestWithParam<Scenario> {
 protected:
  void set_up(FakeDos& dos) const {
    set_up_board(dos);
    dos.add_file(list_name, user_list());
    if (GetParam().old_report) dos.add_file(report_name, *GetParam().old_report);
    if (GetParam().console) {
      dos.set_console(true, true);
      dos.push_key('t');  // typed before the wait: not the key it reads
      dos.push_key_after_flush('k');
    }
  }

  // What every run leaves, however it ended.
  void expect_closed_and_given_back(FakeDos& dos, const std::string& what) const {
    EXPECT_EQ(dos.open_handles(), 0u) << what;
    EXPECT_EQ(dos.take_over_count(), 1u) << what;
    EXPECT_EQ(dos.give_back_count(), 1u) << what;
    EXPECT_FALSE(dos.state_taken()) << what;
    EXPECT_EQ(dos.file_bytes(list_name), user_list()) << what;
  }

  // The report holds the bytes written before the run ended: the old
  // listing while the report was never opened on its channel (or the cut
  // itself was refused), else the start of the clean one, empty when
  // nothing was written: every close of an open report cuts it.
  void expect_report_kept(FakeDos& dos, const Bytes& listing, bool cut_refused,
                          const std::string& what) const {
    const std::optional<Bytes> report = dos.file_bytes(report_name);
    if (!report_opened(dos.log()) || cut_refused) {
      if (report == GetParam().old_report) return;
    }
    ASSERT_TRUE(report) << what;
    EXPECT_TRUE(listing.starts_with(*report)) << what << "\n" << *report;
  }

  struct Clean {
    unsigned calls;
    unsigned writes;
    Bytes listing;
    std::vector<std::string> log;
  };

  Clean clean_run() const {
    FakeDos dos;
    set_up(dos);
    EXPECT_EQ(run(dos), 0);
    return {dos.total_calls(), dos.call_count(Call::write), *dos.file_bytes(report_name),
            dos.log()};
  }
};

TEST_P(FaultSweep, EveryCallFailingWithEveryError) {
  const Clean clean = clean_run();
  ASSERT_GT(clean.calls, 10u);
  for (unsigned n = 1; n <= clean.calls; ++n) {
    for (const Fault& fault : faults) {
      FakeDos dos;
      set_up(dos);
      dos.fail_any(n, fault.error, fault.extended);
      const int status = run(dos);
      const std::string what = "call " + std::to_string(n) + " failing with error " +
                               std::to_string(static_cast<int>(fault.error));
      expect_closed_and_given_back(dos, what);

      // The injected call is the first whose line differs from the clean run.
      const std::vector<std::string>& log = dos.log();
      std::size_t at = 0;
      while (at < log.size() && at < clean.log.size() && log[at] == clean.log[at]) ++at;
      ASSERT_LT(at, log.size()) << what;
      const Site site = site_of(log[at], at > 0 ? log[at - 1] : "");
      const std::optional<ReportNumber> expected = expected_error(site, fault);

      const std::vector<ReportNumber> reports = reported_errors(dos.stdout_bytes());
      if (!expected) {
        EXPECT_TRUE(reports.empty()) << what << "\n" << dos.stdout_bytes();
        EXPECT_EQ(status, 0) << what;
        EXPECT_EQ(dos.file_bytes(report_name), clean.listing) << what;
        continue;
      }
      ASSERT_FALSE(reports.empty()) << what << " at " << log[at];
      EXPECT_EQ(reports.front(), *expected) << what << " at " << log[at];
      // A second report only for a failure while the end of the run closes.
      EXPECT_LE(reports.size(), 2u) << what;
      EXPECT_EQ(status, number_value(reports.back())) << what;
      EXPECT_EQ(dos.key_wait_count(), GetParam().console ? 1u : 0u) << what;
      if (GetParam().console) {
        EXPECT_EQ(dos.keys_read(), "k") << what;
      }
      const bool cut_refused =
          site == Site::write && std::ranges::find_if(clean.log, [](const std::string& line) {
                                   return line.starts_with("write ");
                                 }) == clean.log.begin() + static_cast<std::ptrdiff_t>(at);
      expect_report_kept(dos, clean.listing, cut_refused, what);
    }
  }
}

TEST_P(FaultSweep, EveryWriteCutShort) {
  const Clean clean = clean_run();
  for (unsigned k = 2; k <= clean.writes; ++k) {  // the first write is the cut
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{100}}) {
      FakeDos dos;
      set_up(dos);
      dos.short_write(k, count);
      const int status = run(dos);
      const std::string what =
          "write " + std::to_string(k) + " cut to " + std::to_string(count) + " bytes";
      expect_closed_and_given_back(dos, what);
      EXPECT_EQ(status, number_value(ReportNumber::disk_full)) << what;
      EXPECT_EQ(reported_errors(dos.stdout_bytes()),
                std::vector<ReportNumber>{ReportNumber::disk_full})
          << what;
      // Every block before it, and what the cut-short write got onto the disk.
      EXPECT_EQ(dos.file_bytes(report_name), clean.listing.substr(0, 512 * (k - 2) + count))
          << what;
    }
  }
}

TEST_P(FaultSweep, EndedFromOutsideAtEveryCall) {
  const Clean clean = clean_run();
  for (unsigned n = 1; n <= clean.calls; ++n) {
    FakeDos dos;
    set_up(dos);
    ScriptedTermination termination(dos, n);
    TerminableDos terminable(dos, termination);
    EXPECT_THROW(run(terminable), ScriptedTermination::Ended) << n;
    const std::string what = "ended at call " + std::to_string(n);
    EXPECT_TRUE(termination.ended()) << what;
    expect_closed_and_given_back(dos, what);
    EXPECT_EQ(dos.stdout_bytes().find(report_marker), Bytes::npos) << what;
    EXPECT_EQ(dos.key_wait_count(), 0u) << what;
    // Ended between two user blocks, with every block before on the disk;
    // an old listing only while the report was not opened. The console's
    // last counter is that of the last block.
    const std::optional<Bytes> report = dos.file_bytes(report_name);
    int blocks = 0;
    for (std::size_t at = 0; report && (at = report->find("[EOU] ", at)) != Bytes::npos; ++at) {
      ++blocks;
    }
    const std::string shown = progress_shown(dos, GetParam().console);
    if (blocks > 0 || !shown.empty()) {
      std::string expected = progress_after(blocks, GetParam().console);
      // The screen's row runs on in blanks.
      if (GetParam().console) expected.resize(std::max(shown.size(), expected.size()), ' ');
      EXPECT_EQ(shown, expected) << what << ", " << blocks << " blocks";
    }
    if (!report_opened(dos.log()) && report == GetParam().old_report) continue;
    ASSERT_TRUE(report) << what;
    EXPECT_TRUE(clean.listing.starts_with(*report)) << what;
    EXPECT_TRUE(report->size() == clean.listing.size() ||
                clean.listing.compare(report->size(), 6, "[SOU] ") == 0)
        << what << ": " << report->size() << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, FaultSweep,
                         testing::Values(Scenario{"OldListingStream", Bytes(1000, 'x'), false},
                                         Scenario{"NewListingStream", std::nullopt, false},
                                         Scenario{"OldListingConsole", Bytes(1000, 'x'), true},
                                         Scenario{"NewListingConsole", std::nullopt, true}),
                         [](const testing::TestParamInfo<Scenario>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace quillmar
