// The terminal's answers at start: its sequences, its size and its cursor,
// asked over a pseudo-terminal of the test's own.
#include "platform/linux/terminal/terminal_probe.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

#include "fixtures/pseudo_terminal.h"
#include "platform/linux/terminal/terminal_sequences.h"

namespace quillmar::linux_host {
namespace {

// Checks what is learnt from the terminal at start, first on fixed strings: reading a cursor
// report and building or cleaning sequences. The cursor query and the window size are then tried
// on a PseudoTerminal, where the code under test has the slave side and the test plays the
// terminal on the master side. The last tests choose terminfo entries through TERM, which belongs
// to the whole process, so each puts it back before it can end.
TEST(CursorReportTest, ReadsTheReportThatEndsTheAnswer) {
  struct Case {
    const char* answer;
    int row;  // 0: no report
    int column;
  };
  // A report counts only with exactly two numbers, neither of them missing, a row of at least 1
  // and the closing R. Keys typed ahead of it, as in "typed", are passed over.
  const Case cases[] = {
      {"\x1b[5;1R", 5, 1},
      {"\x1b[25;80R", 25, 80},
      {"typed\x1b[12;40R", 12, 40},
      {"\x1b[1;132R", 1, 132},
      {"\x1b[5;1", 0, 0},
      {"\x1b[;1R", 0, 0},
      {"\x1b[5R", 0, 0},
      {"\x1b[0;1R", 0, 0},
      {"\x1b[5;1;2R", 0, 0},
      {"", 0, 0},
      {"\x1b[5x1R", 0, 0},
  };
  for (const Case& c : cases) {
    const auto place = parse_cursor_report(c.answer);
    if (c.row == 0) {
      EXPECT_FALSE(place) << c.answer + 1;
    } else {
      ASSERT_TRUE(place) << c.answer + 1;
      EXPECT_EQ(place->row, c.row);
      EXPECT_EQ(place->column, c.column);
    }
  }
}

TEST(TerminalSequencesTest, AnsiSequencesAddressFromOne) {
  const TerminalSequences ansi = ansi_sequences();
  EXPECT_EQ(ansi.cursor_to(1, 1), "\x1b[1;1H");
  EXPECT_EQ(ansi.cursor_to(24, 132), "\x1b[24;132H");
  EXPECT_EQ(ansi.region(1, 24), "\x1b[1;24r");
  EXPECT_EQ(without_padding("\x1b[H\x1b[2J$<50>"), "\x1b[H\x1b[2J");
  // Padding goes whatever flags it carries, here "*" and "/", but an opening "$<" that is never
  // closed is kept as text.
  EXPECT_EQ(without_padding("a$<2*/>b$<c"), "ab$<c");
}

using test::PseudoTerminal;

TEST(CursorQueryTest, AsksTheTerminalAndPutsItsModesBack) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.valid());
  termios before{};
  ASSERT_EQ(::tcgetattr(pty.slave(), &before), 0);
  std::string request;
  // The query blocks until the answer comes, so the terminal's part has to run on a thread of its
  // own. It answers only after the four bytes of the request, ESC [ 6 n, have arrived.
  std::thread terminal([&] {
    request = pty.read(4);
    const std::string answer = "\x1b[7;12R";
    EXPECT_EQ(::write(pty.master(), answer.data(), answer.size()),
              static_cast<ssize_t>(answer.size()));
  });
  const auto place = ask_cursor_place_on(pty.slave(), "\x1b[6n", std::chrono::milliseconds(5000));
  // Joined before any ASSERT can leave the test, since destroying a running thread object ends the
  // process. Only after the join may request be read here.
  terminal.join();
  EXPECT_EQ(request, "\x1b[6n");
  ASSERT_TRUE(place);
  EXPECT_EQ(place->row, 7);
  EXPECT_EQ(place->column, 12);
  termios after{};
  ASSERT_EQ(::tcgetattr(pty.slave(), &after), 0);
  // The local flags hold echo and line mode, and c_cc holds the limits for a raw read. If either
  // stayed changed, the shell would inherit a terminal that behaves differently.
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc), 0);
}

TEST(CursorQueryTest, ATerminalThatNeverAnswersGivesNothing) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.valid());
  EXPECT_FALSE(ask_cursor_place_on(pty.slave(), "\x1b[6n", std::chrono::milliseconds(20)));
  // The request went out all the same; only the answer was missing when the 20 ms ran out.
  EXPECT_EQ(pty.read(4), "\x1b[6n");
}

TEST(TerminalSizeTest, WindowSizeFirstThenTheEntryThenTheUsualSize) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.valid());
  // The window size and the entry's size differ in both directions, so each result shows which
  // source it came from.
  winsize size{.ws_row = 50, .ws_col = 132, .ws_xpixel = 0, .ws_ypixel = 0};
  ASSERT_EQ(::ioctl(pty.slave(), TIOCSWINSZ, &size), 0);
  const TerminalEntry entry{.sequences = ansi_sequences(), .height = 30, .width = 100};
  EXPECT_EQ(terminal_size(pty.slave(), entry).rows, 50);
  EXPECT_EQ(terminal_size(pty.slave(), entry).columns, 132);
  // /dev/null has no window size, which forces the fall back to the entry and, with an empty
  // entry, to 80 by 25.
  const int not_a_terminal = ::open("/dev/null", O_RDONLY);
  EXPECT_EQ(terminal_size(not_a_terminal, entry).columns, 100);
  EXPECT_EQ(terminal_size(not_a_terminal, entry).rows, 30);
  EXPECT_EQ(terminal_size(not_a_terminal, {}).columns, 80);
  EXPECT_EQ(terminal_size(not_a_terminal, {}).rows, 25);
  ::close(not_a_terminal);
}

TEST(TerminalSequencesTest, AnUnknownTerminalTypeGetsTheAnsiSequences) {
  const char* term = ::getenv("TERM");
  // Copied now because setenv may make the pointer stale; term itself is later only compared with
  // null, to tell unset from empty.
  const std::string saved = term == nullptr ? "" : term;
  ::setenv("TERM", "no-such-terminal-type", 1);
  const TerminalEntry entry = terminal_entry(1);
  EXPECT_EQ(entry.sequences.cursor_to(3, 4), "\x1b[3;4H");
  EXPECT_EQ(entry.sequences.region(1, 24), "\x1b[1;24r");
  EXPECT_EQ(entry.sequences.cursor_report, "\x1b[6n");
  ::setenv("TERM", "vt100", 1);
  const TerminalEntry vt100 = terminal_entry(1);
  // TERM is put back ahead of the skip, which returns from the test at once.
  if (term == nullptr) {
    ::unsetenv("TERM");
  } else {
    ::setenv("TERM", saved.c_str(), 1);
  }
  // A width of 0 marks that no terminfo entry was found.
  if (vt100.width == 0) GTEST_SKIP() << "no terminfo entry for vt100";
  EXPECT_EQ(vt100.sequences.cursor_to(3, 4), "\x1b[3;4H");  // its padding dropped
  EXPECT_EQ(vt100.sequences.region(1, 24), "\x1b[1;24r");
  EXPECT_EQ(vt100.width, 80);
}

// The sequences of an installed entry: only what it has. Each case is
// skipped where the machine lacks its entry.
TEST(TerminalSequencesTest, AnEntryGivesOnlyWhatItHas) {
  struct Case {
    const char* term;
    bool draws_screen;
    const char* hide_cursor;
    const char* show_cursor;
    const char* cursor_report;
  };
  // The strings come from the machine's own terminfo entries and are compared exactly. Drawing
  // needs both cursor addressing and a scroll region; "ansi" cannot be drawn on for lack of the
  // region and yet keeps its cursor report.
  const Case cases[] = {
      {"xterm", true, "\x1b[?25l", "\x1b[?12l\x1b[?25h", "\x1b[6n"},
      {"screen", true, "\x1b[?25l", "\x1b[34h\x1b[?25h", "\x1b[6n"},
      {"linux", true, "\x1b[?25l\x1b[?1c", "\x1b[?25h\x1b[?0c", "\x1b[6n"},
      {"vt220", true, "\x1b[?25l", "\x1b[?25h", "\x1b[6n"},
      // No cursor visibility: nothing is sent for it.
      {"vt100", true, "", "", "\x1b[6n"},
      // No cursor report in the entry, the VT100's cursor addressing: the
      // VT100's report.
      {"rxvt", true, "\x1b[?25l", "\x1b[?25h", "\x1b[6n"},
      // No scroll region.
      {"vt52", false, "", "", ""},
      {"ansi", false, "", "", "\x1b[6n"},
      // No cursor addressing.
      {"dumb", false, "", "", ""},
  };
  const char* term = ::getenv("TERM");
  const std::string saved = term == nullptr ? "" : term;
  for (const Case& c : cases) {
    ::setenv("TERM", c.term, 1);
    const TerminalEntry entry = terminal_entry(1);
    // Every one of these entries records its width.
    if (entry.width == 0) continue;
    // EXPECT, not ASSERT: a failing case must not leave the test with TERM still changed.
    EXPECT_EQ(entry.sequences.draws_screen, c.draws_screen) << c.term;
    EXPECT_EQ(entry.sequences.hide_cursor, c.hide_cursor) << c.term;
    EXPECT_EQ(entry.sequences.show_cursor, c.show_cursor) << c.term;
    EXPECT_EQ(entry.sequences.cursor_report, c.cursor_report) << c.term;
  }
  if (term == nullptr) {
    ::unsetenv("TERM");
  } else {
    ::setenv("TERM", saved.c_str(), 1);
  }
}

}  // namespace
}  // namespace quillmar::linux_host
