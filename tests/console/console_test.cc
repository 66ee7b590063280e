// The console model over the fake screen and in stream mode.
#include "console/console.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <string_view>

#include "console/progress_line.h"
#include "errors/run_error.h"
#include "fake/fake_dos.h"
#include "formats/number_text.h"
#include "platform/forwarding_dos.h"
#include "platform/terminable_dos.h"

namespace quillmar {
namespace {

std::string trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

class ScreenConsoleTest : public testing::Test {
 protected:
  void use_screen(int rows, int columns, int cursor_row, int cursor_column) {
    dos.set_console(true, true);
    dos.set_screen(rows, columns, cursor_row, cursor_column);
  }
  FakeDos dos;
};

TEST_F(ScreenConsoleTest, ProgressLineIsUpdatedInPlace) {
  use_screen(25, 80, 5, 1);
  Console console(dos);
  ASSERT_EQ(console.mode(), Console::Mode::screen);
  ProgressLine progress(console);
  progress.print_caption();
  EXPECT_EQ(trimmed(dos.screen_row(5)), "Reading :      -");
  const char* rows[] = {"Reading :  33% - 1", "Reading :  67% - 2", "Reading : 100% - 3"};
  const int shares[] = {33, 67, 100};
  for (int i = 0; i < 3; ++i) {
    progress.update(shares[i], number_text(static_cast<float>(i + 1)));
    EXPECT_EQ(dos.screen_row(5).substr(0, 19), std::string(rows[i]) + " ");
    EXPECT_EQ(console.row(), 5);
    EXPECT_EQ(console.column(), 20);  // after the counter's trailing space
  }
  EXPECT_FALSE(dos.cursor_visible());
  progress.update(100, number_text(10.0f));
  EXPECT_EQ(dos.screen_row(5).substr(16, 4), " 10 ");
  console.line_end();
  console.give_back();
  EXPECT_TRUE(dos.cursor_visible());
  EXPECT_EQ(dos.screen_info().cursor_row, 6);
  EXPECT_EQ(dos.screen_info().cursor_column, 1);
}

TEST_F(ScreenConsoleTest, LineEndScrollsTheTextAreaAndLeavesTheLastRow) {
  use_screen(25, 80, 24, 1);
  dos.set_screen_row(1, "top");
  dos.set_screen_row(25, "status row");
  Console console(dos);
  console.write_line("first");
  EXPECT_EQ(trimmed(dos.screen_row(23)), "first");
  EXPECT_EQ(trimmed(dos.screen_row(24)), "");
  EXPECT_EQ(trimmed(dos.screen_row(25)), "status row");
  EXPECT_NE(trimmed(dos.screen_row(1)), "top");
}

TEST_F(ScreenConsoleTest, StartOnTheLastRowScrollsOnceAtTheFirstOutput) {
  use_screen(25, 80, 25, 1);
  dos.set_screen_row(24, "above");
  dos.set_screen_row(25, "last row");
  Console console(dos);
  EXPECT_EQ(trimmed(dos.screen_row(24)), "above");  // nothing before the first output
  console.write_text("x");
  EXPECT_EQ(trimmed(dos.screen_row(23)), "above");
  EXPECT_EQ(trimmed(dos.screen_row(24)), "x");
  EXPECT_EQ(trimmed(dos.screen_row(25)), "last row");
}

TEST_F(ScreenConsoleTest, FortyColumnsWrapLongTextAndFitCheckBreaksBeforeIt) {
  use_screen(25, 40, 1, 1);
  Console console(dos);
  console.write_line(std::string(45, 'a'));  // wraps after column 40
  EXPECT_EQ(dos.screen_row(1), std::string(40, 'a'));
  EXPECT_EQ(trimmed(dos.screen_row(2)), "aaaaa");
  EXPECT_EQ(console.row(), 3);
  console.write_text(std::string(30, 'b'));
  console.write_text(std::string(20, 'c'));  // does not fit: a line end first
  EXPECT_EQ(trimmed(dos.screen_row(3)), std::string(30, 'b'));
  EXPECT_EQ(trimmed(dos.screen_row(4)), std::string(20, 'c'));
}

TEST_F(ScreenConsoleTest, ColumnMoveOutsideTheScreenFails) {
  use_screen(25, 40, 1, 1);
  Console console(dos);
  for (const int column : {0, 41, -1}) {
    try {
      console.column_move(column);
      ADD_FAILURE() << column;
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.number(), ReportNumber::illegal_function_call);
    }
  }
  console.column_move(40);
  EXPECT_EQ(console.column(), 40);
}

TEST_F(ScreenConsoleTest, AColumnMoveAsTheFirstOperationHidesTheCursor) {
  use_screen(25, 80, 5, 1);
  Console console(dos);
  EXPECT_TRUE(dos.cursor_visible());
  console.column_move(11);
  EXPECT_FALSE(dos.cursor_visible());
  console.write_characters("  0%");
  console.column_move(17);
  console.write_text(" 1 ");
  EXPECT_EQ(dos.screen_row(5).substr(10, 10), "  0%   1  ");
}

TEST(StreamConsoleTest, TheFitCheckUsesTheWidthTheScreenReports) {
  FakeDos dos;
  dos.set_screen(25, 40, 1, 1);
  Console console(dos);
  ASSERT_EQ(console.mode(), Console::Mode::stream);
  EXPECT_EQ(console.width(), 40);
  console.write_text(std::string(30, 'b'));
  console.write_text(std::string(10, 'c'));  // columns 31 to 40: fits
  console.write_text("d");                   // column 41: a line end first
  console.give_back();
  EXPECT_EQ(dos.stream_bytes(), std::string(30, 'b') + std::string(10, 'c') + "\r\nd");
}

TEST(StreamConsoleTest, ProgressGoesOutAsAStreamWithFitChecksBeforeCounters) {
  FakeDos dos;
  dos.set_screen(25, 80, 1, 1);
  Console console(dos);
  ASSERT_EQ(console.mode(), Console::Mode::stream);
  ProgressLine progress(console);
  progress.print_caption();
  for (int i = 1; i <= 3; ++i)
    progress.update(i == 3 ? 100 : i * 33 + (i == 2), number_text(static_cast<float>(i)));
  console.line_end();
  console.give_back();
  EXPECT_EQ(dos.stream_bytes(), "Reading :      -  33% 1  67% 2 100% 3 \r\n");
}

TEST(StreamConsoleTest, ANarrowTerminalCountsAsFortyColumns) {
  FakeDos dos;
  dos.set_screen(25, 15, 1, 1);
  Console console(dos);
  EXPECT_EQ(console.width(), 40);
  ProgressLine progress(console);
  progress.print_caption();
  progress.update(100, number_text(1.0f));  // moves to columns 11 and 17
  console.give_back();
  EXPECT_EQ(dos.stream_bytes(), "Reading :      - 100% 1 ");
}

TEST(StreamConsoleTest, ManyRecordsBreakOnlyBeforeACounterThatWouldNotFit) {
  FakeDos dos;
  Console console(dos);
  ProgressLine progress(console);
  progress.print_caption();
  for (int i = 1; i <= 40; ++i) progress.update(0, number_text(static_cast<float>(i)));
  console.give_back();
  // The percentages are never fit-checked: the first line runs on to column
  // 84, and the counter after it starts the next.
  EXPECT_EQ(
      dos.stream_bytes(),
      "Reading :      -   0% 1   0% 2   0% 3   0% 4   0% 5   0% 6   0% 7   0% 8   0% 9   0%\r\n"
      " 10   0% 11   0% 12   0% 13   0% 14   0% 15   0% 16   0% 17   0% 18   0% 19   0%\r\n"
      " 20   0% 21   0% 22   0% 23   0% 24   0% 25   0% 26   0% 27   0% 28   0% 29   0%\r\n"
      " 30   0% 31   0% 32   0% 33   0% 34   0% 35   0% 36   0% 37   0% 38   0% 39   0%\r\n"
      " 40 ");
}

// Counts the pieces of stream text that reach the platform.
class StreamPieces final : public ForwardingDos {
 public:
  using ForwardingDos::ForwardingDos;
  void stream_output(std::string_view text) override {
    ++count;
    ForwardingDos::stream_output(text);
  }
  unsigned count = 0;
};

TEST(StreamConsoleTest, StreamTextCrossesThePlatformInPiecesOfAFewUpdates) {
  FakeDos fake;
  StreamPieces dos(fake);
  Console console(dos);
  ProgressLine progress(console);
  progress.print_caption();
  for (int i = 1; i <= 30; ++i) progress.update(i, number_text(static_cast<float>(i)));
  const Bytes sent = fake.stream_bytes();
  EXPECT_LT(dos.count, 10u);  // 30 updates of 8 to 10 bytes, in pieces of up to 64
  console.give_back();        // the rest goes at the flush
  const Bytes all = fake.stream_bytes();
  EXPECT_TRUE(all.starts_with(sent));
  EXPECT_TRUE(all.starts_with("Reading :      -   1% 1   2% 2 "));
  EXPECT_TRUE(all.ends_with(" 30 "));
}

TEST(StreamConsoleTest, GatheredTextGoesOutBeforeDirectOutput) {
  FakeDos dos;
  Console console(dos);
  console.write_characters(" 50%");
  console.hand_over_cursor();  // what a report does first
  dos.direct_console_output('!');
  console.bell();
  EXPECT_EQ(dos.stdout_bytes(), " 50%!\a");
  console.write_line(std::string(100, 'x'));  // more than the gathering holds
  EXPECT_EQ(dos.stream_bytes(), " 50%\r\n" + std::string(100, 'x'));
}

// A request to end that a test notes itself, at the moment it chooses.
struct NotedRequest {
  std::atomic<unsigned> request{0};
};

class NotedTermination final : private NotedRequest, public Termination {
 public:
  struct Ended {};
  NotedTermination() : Termination(request) {}
  void note() { request = 1; }
  [[noreturn]] void end() override { throw Ended{}; }
  void set_immediate_closing(Closing, void*) override {}
};

// Notes the request as the screen is given `text`, within a progress
// update.
class RequestAtScreenText final : public ForwardingDos {
 public:
  RequestAtScreenText(Dos& target, NotedTermination& termination, std::string_view text)
      : ForwardingDos(target), termination_(termination), text_(text) {}
  void screen_write(int row, int column, std::string_view text) override {
    if (text == text_) termination_.note();
    ForwardingDos::screen_write(row, column, text);
  }

 private:
  NotedTermination& termination_;
  std::string_view text_;
};

// A request that comes between a record's percentage and its counter waits
// for the update to end: the console never shows the percentage of one
// record beside the counter of the one before.
TEST_F(ScreenConsoleTest, ARequestToEndDuringAProgressUpdateWaitsForItsEnd) {
  use_screen(25, 80, 5, 1);
  NotedTermination termination;
  RequestAtScreenText noting(dos, termination, " 67%");
  TerminableDos terminable(noting, termination);
  Console console(terminable);
  ProgressLine progress(console);
  progress.print_caption();
  progress.update(33, number_text(1.0f));
  progress.update(67, number_text(2.0f));
  EXPECT_EQ(dos.screen_row(5).substr(0, 19), "Reading :  67% - 2 ");
  EXPECT_THROW(console.give_back(), NotedTermination::Ended);
  EXPECT_EQ(dos.screen_row(5).substr(0, 19), "Reading :  67% - 2 ");
}

// In a stream the gathering may send an update's percentage without its
// counter, when only the percentage fits: a request to end that is pending
// then does not cut the update there, nor lose what was gathered.
TEST(StreamConsoleTest, AnUpdateSentInTwoPiecesIsNotCutBetweenThem) {
  FakeDos fake;
  NotedTermination termination;
  TerminableDos dos(fake, termination);
  Console console(dos);
  dos.set_termination_hook([&] { console.give_back(); });
  ProgressLine progress(console);
  const std::string before(58, 'x');
  console.write_characters(before);
  termination.note();
  progress.update(67, number_text(2.0f));
  EXPECT_THROW(console.give_back(), NotedTermination::Ended);
  EXPECT_EQ(fake.stream_bytes(), before + " 67% 2 ");
}

}  // namespace
}  // namespace quillmar
