// The reports, the key wait and the end-of-run steps, over the in-memory
// platform.
#include "driver/end_of_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "console/failure_report.h"
#include "console/key_wait.h"
#include "driver/run.h"
#include "errors/run_error.h"
#include "fake/fake_dos.h"
#include "fake/scripted_termination.h"
#include "fixtures/board.h"
#include "fixtures/records.h"
#include "platform/forwarding_dos.h"
#include "platform/terminable_dos.h"

namespace quillmar {
namespace {

namespace rec = test;
using Kind = FakeDos::Event::Kind;

// Numbers with a text of their own must give exactly that text, 0 included. 1, 62 and 255 have
// none and must all give the same fallback, so a number missing from the table still yields a
// printable report.
TEST(MessageText, EveryNumberOfTheTableAndTheRest) {
  struct Row {
    std::uint8_t number;
    const char* text;
  };
  for (const Row& row : {Row{5, "Illegal function call"},
                         Row{7, "Out of memory"},
                         Row{14, "Out of string space"},
                         Row{24, "Device timeout"},
                         Row{25, "Device fault"},
                         Row{27, "Out of paper"},
                         Row{52, "Bad file name or number"},
                         Row{53, "File not found"},
                         Row{54, "Bad file mode"},
                         Row{57, "Device I/O error"},
                         Row{61, "Disk full"},
                         Row{63, "Bad record number"},
                         Row{64, "Bad file name"},
                         Row{67, "Too many files"},
                         Row{68, "Device unavailable"},
                         Row{70, "Permission denied"},
                         Row{71, "Disk not ready"},
                         Row{72, "Disk-media error"},
                         Row{75, "Path/File access error"},
                         Row{76, "Path not found"},
                         Row{0, "String space corrupt"},
                         Row{1, "Unprintable error"},
                         Row{62, "Unprintable error"},
                         Row{255, "Unprintable error"}}) {
    // The number is widened to int because a std::uint8_t streams as a character, which would make
    // the failure message unreadable.
    EXPECT_EQ(message_text(ReportNumber{row.number}), row.text) << int{row.number};
  }
}

TEST(Reports, ExactFormsThroughDirectOutputOnly) {
  FakeDos dos;
  dos.set_load_segment(0x0A5C);
  // 99 has no text of its own, so the report has to open with the fallback text and still carry
  // the address.
  write_run_failure_report(dos, RunFailure(ReportNumber{99}, CallSite::current()),
                           dos.load_segment());
  const Bytes run_failure = dos.direct_bytes();
  EXPECT_TRUE(run_failure.starts_with("\r\nUnprintable error in module QUILLMAR at address 0A5C:"));
  // The opening line end (2), "Unprintable error" (17), " in module QUILLMAR at address " (31),
  // segment, colon and offset as in "0A5C:" plus four digits (9), and the closing line end (2).
  EXPECT_EQ(run_failure.size(), 2 + 17 + 31 + 9 + 2u);
  // The offset depends on where the failure was raised, so no value is fixed. The last six
  // characters, four digits and the line end, may hold only uppercase hexadecimal digits, CR and
  // LF.
  EXPECT_EQ(run_failure.substr(run_failure.size() - 6).find_first_not_of("0123456789ABCDEF\r\n"),
            std::string::npos);

  FakeDos start;
  write_start_up_failure_report(start, "Requires DOS 2.10 or later");
  EXPECT_EQ(start.direct_bytes(), "\r\nRequires DOS 2.10 or later\r\n");
  for (const FakeDos* d : {&dos, &start}) {
    // Neither report may take the stream path or leave a line in the log, even though both reach
    // the console.
    EXPECT_EQ(d->stream_bytes(), "");
    EXPECT_TRUE(d->log().empty());
  }
}

// What reaches the platform as direct console output, piece by piece.
class DirectPieces final : public ForwardingDos {
 public:
  using ForwardingDos::ForwardingDos;
  // Both overrides keep the output and don't pass it on, so the wrapped fake sees none of it. Each
  // call adds one entry: a report sent character by character would arrive here as dozens of
  // pieces instead of one.
  void direct_console_output(char c) override { pieces.emplace_back(1, c); }
  void direct_console_text(std::string_view text) override { pieces.emplace_back(text); }
  std::vector<std::string> pieces;
};

// A report, and each line of the key wait, reaches the platform whole, so
// that the host gets it in one write.
TEST(Reports, EachGoesToThePlatformAsOnePiece) {
  FakeDos fake;
  fake.set_load_segment(0x0A5C);
  DirectPieces dos(fake);
  write_run_failure_report(dos, RunFailure(ReportNumber::path_not_found, CallSite::current()),
                           dos.load_segment());
  write_start_up_failure_report(dos, "Requires DOS 2.10 or later");
  ASSERT_EQ(dos.pieces.size(), 2u);
  EXPECT_TRUE(dos.pieces[0].starts_with("\r\nPath not found in module QUILLMAR at address 0A5C:"));
  EXPECT_TRUE(dos.pieces[0].ends_with("\r\n"));
  EXPECT_EQ(dos.pieces[0].size(), 2 + 14 + 31 + 9 + 2u);
  EXPECT_EQ(dos.pieces[1], "\r\nRequires DOS 2.10 or later\r\n");
  // Dropping the two reports leaves only what key_wait writes for the comparison below. Its
  // closing line end is a piece apart because the wait for the key comes between it and the
  // prompt.
  dos.pieces.clear();
  key_wait(dos);
  EXPECT_EQ(dos.pieces, (std::vector<std::string>{"\r\nHit any key to return to system", "\r\n"}));
}

TEST(ExitStatus, LastFailureOrHowTheRunEnded) {
  EXPECT_EQ(exit_status(RunEnd::listed), 0);
  EXPECT_EQ(exit_status(RunEnd::asked), 0);
  EXPECT_EQ(exit_status(RunEnd::nothing_listed), 2);
  EXPECT_EQ(exit_status(RunFailure(ReportNumber::disk_full, CallSite::current())), 61);
  // A failure's status is its report number, but 0 would read as a successful run, so report
  // number 0 has to give 1.
  EXPECT_EQ(exit_status(RunFailure(ReportNumber{0}, CallSite::current())), 1);
}

class EndOfRunTest : public testing::Test {
 protected:
  // The tests give the run its command tail.
  EndOfRunTest() { test::set_up_board(dos, ""); }

  // Gives the index of the first event of this kind, or events().size() when there is none. A
  // caller has to rule out that second result before it uses the index.
  std::size_t first(Kind kind) const {
    const auto& events = dos.events();
    return static_cast<std::size_t>(std::ranges::find(events, kind, &FakeDos::Event::kind) -
                                    events.begin());
  }

  FakeDos dos;
};

TEST_F(EndOfRunTest, OnTheConsoleTheReportAndThePromptStandAboveTheCursorGivenBack) {
  dos.set_console(true, true);
  dos.set_command_tail("C:\\NOWHERE\\");
  // 'a' is typed ahead and has to be discarded; 'b' arrives only after the flush and is the key
  // that ends the wait. The two checks on discarded and read keys below tell them apart.
  dos.push_key('a');
  dos.push_key_after_flush('b');
  EXPECT_EQ(run(dos), number_value(ReportNumber::path_not_found));
  // The banner fills rows 1 to 4; the report leaves row 5 empty.
  EXPECT_EQ(dos.screen_row(5), std::string(80, ' '));
  EXPECT_TRUE(dos.screen_row(6).starts_with("Path not found in module QUILLMAR at address 1234:"))
      << dos.screen_row(6);
  // The report's closing line end moves the cursor to row 7 and the prompt's opening one to row 8,
  // which leaves row 7 blank. The line end after the key then puts the cursor at row 9, column 1.
  EXPECT_EQ(dos.screen_row(7), std::string(80, ' '));
  EXPECT_TRUE(dos.screen_row(8).starts_with("Hit any key to return to system "));
  EXPECT_EQ(dos.screen_info().cursor_row, 9);
  EXPECT_EQ(dos.screen_info().cursor_column, 1);
  EXPECT_TRUE(dos.cursor_visible());
  EXPECT_EQ(dos.keys_discarded(), "a");
  EXPECT_EQ(dos.keys_read(), "b");
  EXPECT_TRUE(dos.stdout_bytes().ends_with("\r\nHit any key to return to system\r\n"));
}

TEST_F(EndOfRunTest, StepsInTheirOrder) {
  dos.set_console(true, true);
  dos.set_command_tail("C:\\NOWHERE\\");
  run(dos);
  const std::size_t take_over = first(Kind::take_over_state);
  const std::size_t pause = first(Kind::pause);
  const std::size_t key = first(Kind::key_wait);
  const std::size_t give_back = first(Kind::give_back_state);
  // A missing event has the index events().size(). Once the last step is known to be there, the
  // chain of comparisons below also proves the other three present, as each index must be smaller
  // than the next.
  ASSERT_LT(give_back, dos.events().size());
  EXPECT_LT(take_over, pause);
  EXPECT_LT(pause, key);
  EXPECT_LT(key, give_back);
  // The report was out before the pause, the prompt's line end before the
  // state went back, and nothing after it.
  EXPECT_EQ(dos.events()[pause].stdout_size, dos.stdout_bytes().size() - 2);
  // stdout_size is the length of the output at the time of the event, so equality means that not
  // one byte was written after the state went back.
  EXPECT_EQ(dos.events()[give_back].stdout_size, dos.stdout_bytes().size());
  EXPECT_EQ(dos.pause_count(), 1u);
  EXPECT_EQ(dos.key_wait_count(), 1u);
}

TEST_F(EndOfRunTest, KeyWaitOnlyAfterAFailureWithBothHandlesOnTheConsole) {
  struct Case {
    bool input;
    bool output;
    bool fails;
    unsigned waits;
  };
  for (const Case c :
       {Case{true, true, true, 1}, Case{true, false, true, 0}, Case{false, true, true, 0},
        Case{false, false, true, 0}, Case{true, true, false, 0}}) {
    // A new platform for each case starts the wait and pause counts at zero; the fixture's own
    // would carry them over from case to case.
    FakeDos d;
    d.add_directory("C:\\BBS");
    d.set_console(c.input, c.output);
    d.set_command_tail(c.fails ? "C:\\NOWHERE\\" : "");
    run(d);
    EXPECT_EQ(d.key_wait_count(), c.waits) << c.input << c.output << c.fails;
    EXPECT_EQ(d.pause_count(), c.waits);
    EXPECT_EQ(d.stdout_bytes().find("Hit any key") != std::string::npos, c.waits == 1);
    EXPECT_FALSE(d.state_taken());
  }
}

TEST_F(EndOfRunTest, AFailureWhileClosingAfterAFailureWaitsOnce) {
  dos.set_console(true, true);
  dos.set_command_tail("C:\\BBS\\");
  // Ten bytes are too few for a second record, so the run fails with "Illegal function call" while
  // the first record's listing is still in the buffer. That leaves the close something to write.
  dos.add_file("C:\\BBS\\USER.LST", rec::record("A", "B", "C", "D") + std::string(10, 'x'));
  dos.short_write(2, 5);  // the write-out that the end of the run's close makes
  // Two failures are reported, 5 and then 61, and the status is that of the later one.
  EXPECT_EQ(run(dos), number_value(ReportNumber::disk_full));
  const Bytes& out = dos.stdout_bytes();
  const std::size_t first_report = out.find("\r\nIllegal function call in module QUILLMAR");
  const std::size_t second_report = out.find("\r\nDisk full in module QUILLMAR");
  EXPECT_NE(first_report, std::string::npos);
  EXPECT_GT(second_report, first_report);
  EXPECT_GT(out.find("Hit any key"), second_report);
  EXPECT_EQ(dos.key_wait_count(), 1u);
  EXPECT_EQ(dos.open_handles(), 0u);
}

TEST_F(EndOfRunTest, EndedFromOutsideWithoutAReportOrAWait) {
  dos.set_console(true, true);
  dos.set_command_tail("C:\\BBS\\");
  dos.add_file("C:\\BBS\\USER.LST", rec::record("A", "B", "C", "D") + rec::record("E", "", "", ""));
  dos.add_file("C:\\WORK\\USERLIST.TXT", "old");
  ScriptedTermination termination(dos, 4);  // as the listing is opened
  TerminableDos terminable(dos, termination);
  // The exception passes right through run, so the handles, the console state and the cursor must
  // be put right while it unwinds. The checks below read the fake itself, not the wrapper.
  EXPECT_THROW(run(terminable), ScriptedTermination::Ended);
  EXPECT_EQ(dos.open_handles(), 0u);
  EXPECT_FALSE(dos.state_taken());
  EXPECT_TRUE(dos.cursor_visible());
  EXPECT_EQ(dos.key_wait_count(), 0u);
  EXPECT_EQ(dos.direct_bytes(), "");
  EXPECT_EQ(dos.file_bytes("C:\\WORK\\USERLIST.TXT"), "old");
}

// The offsets of the reports of a run, in order.
std::vector<std::string> report_offsets(const std::function<void(FakeDos&)>& setup) {
  FakeDos dos;
  test::set_up_board(dos);
  setup(dos);
  run(dos);
  std::vector<std::string> offsets;
  const Bytes& out = dos.stdout_bytes();
  const std::string_view marker = " at address 1234:";
  // The four characters after the marker are the offset: " at address 1234:0F3A" gives "0F3A". The
  // search goes on from one past each match, so a second report in the same output is found too.
  for (std::size_t at = out.find(marker); at != Bytes::npos; at = out.find(marker, at + 1)) {
    offsets.push_back(out.substr(at + marker.size(), 4));
  }
  return offsets;
}

TEST(FailureLocation, OuterOperationAndTheWriteOutsPlace) {
  // Three records fill more than one 512-byte block. Write 1 is the cut of the report, write 2 the
  // first full block, made inside the loop, and write 3 the rest, made by the close.
  const std::string three = rec::record("A", "B", "C", "D") + rec::record("A", "B", "C", "D") +
                            rec::record("A", "B", "C", "D");
  // One whole record and a stub: the listing stays below one block, so here write 2 is already the
  // one made by the close at the end of the run.
  const std::string short_list = rec::record("A", "B", "C", "D") + std::string(10, 'x');
  const auto with = [](const std::string& list, const std::function<void(FakeDos&)>& fault) {
    return report_offsets([&](FakeDos& d) {
      d.add_file("C:\\BBS\\USER.LST", list);
      fault(d);
    });
  };
  using Call = FakeDos::Call;
  // A block written out while a later line goes into the buffer.
  const auto later_line =
      with(three, [](FakeDos& d) { d.fail(Call::write, 2, DosError::access_denied); });
  // The rest written out by the close after the loop, and the move to the
  // end that follows it.
  const auto close_write =
      with(three, [](FakeDos& d) { d.fail(Call::write, 3, DosError::access_denied); });
  // The list is only read, so the first move to the end of a file is the one made when the report
  // is closed.
  const auto close_seek =
      with(three, [](FakeDos& d) { d.fail(Call::seek_to_end, 1, DosError::invalid_handle); });
  // The same close made by the end of the run, after another failure.
  const auto end_write = with(short_list, [](FakeDos& d) { d.short_write(2, 5); });
  const auto end_seek =
      with(short_list, [](FakeDos& d) { d.fail(Call::seek_to_end, 1, DosError::invalid_handle); });
  // A failure inside the qualification of a name and one of the open itself
  // are both the open's, the operation the program called.
  const auto in_qualify =
      with(three, [](FakeDos& d) { d.fail(Call::current_directory, 1, DosError::invalid_drive); });
  // The first open is the list's and has to succeed; the second is the report's.
  const auto in_open =
      with(three, [](FakeDos& d) { d.fail(Call::open, 2, DosError::path_not_found); });

  // Each of these runs fails once only. The assertion also guards the [0] used below, which would
  // read past the end of an empty vector.
  for (const auto* one : {&later_line, &close_write, &close_seek, &in_qualify, &in_open}) {
    ASSERT_EQ(one->size(), 1u);
  }
  // The first report is the short record's, the second that of the close made by the end of the
  // run, so index 1 is the place of that close.
  ASSERT_EQ(end_write.size(), 2u);
  ASSERT_EQ(end_seek.size(), 2u);
  // The write and the move to the end belong to one close, so both must give the address of that
  // close, not one each.
  EXPECT_EQ(close_write, close_seek);
  EXPECT_EQ(end_write[1], end_seek[1]);
  EXPECT_EQ(in_qualify, in_open);
  // One offset for each distinct place, the short record's own failure last. Every pair is
  // compared, ten in all, and a failure prints both indexes: "04" means that the first and last
  // entries share an address.
  const std::vector<std::string> places{later_line[0], close_write[0], end_write[1], in_open[0],
                                        end_write[0]};
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (std::size_t j = i + 1; j < places.size(); ++j) EXPECT_NE(places[i], places[j]) << i << j;
  }
}

}  // namespace
}  // namespace quillmar
