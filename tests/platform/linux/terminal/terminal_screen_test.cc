// The terminal screen over a pseudo-terminal of the test's own: how it sets
// itself up and when its bytes go out.
#include "platform/linux/terminal/terminal_screen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace quillmar::linux_host {
namespace {

class TerminalScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* term = ::getenv("TERM");
    had_term_ = term != nullptr;
    if (had_term_) saved_term_ = term;
    // An unknown type: the ANSI sequences, whatever the machine has.
    ::setenv("TERM", "no-such-terminal-type", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    winsize size{.ws_row = 30, .ws_col = 100, .ws_xpixel = 0, .ws_ypixel = 0};
    ASSERT_EQ(::ioctl(slave_, TIOCSWINSZ, &size), 0);
  }
  void TearDown() override {
    if (had_term_) {
      ::setenv("TERM", saved_term_.c_str(), 1);
    } else {
      ::unsetenv("TERM");
    }
    ::unsetenv("LC_ALL");
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }

  // What the screen sent so far, waiting at most `wait_ms` for the first byte.
  std::string sent(int wait_ms) const {
    std::string got;
    for (int wait = wait_ms;; wait = 0) {
      pollfd ready{.fd = master_, .events = POLLIN, .revents = 0};
      if (::poll(&ready, 1, wait) <= 0) return got;
      char buffer[256];
      const ssize_t count = ::read(master_, buffer, sizeof buffer);
      if (count <= 0) return got;
      got.append(buffer, static_cast<std::size_t>(count));
    }
  }

  // Answers the cursor position request with `report`.
  std::thread terminal_answering(std::string report) {
    return std::thread([this, report] {
      EXPECT_EQ(sent(5000), "\x1b[6n");
      EXPECT_EQ(::write(master_, report.data(), report.size()),
                static_cast<ssize_t>(report.size()));
    });
  }

  // Sets the screen up with the cursor in row 5 and hides the cursor.
  void start_drawing(TerminalScreen& screen) {
    std::thread terminal = terminal_answering("\x1b[5;1R");
    screen.info();
    terminal.join();
    screen.show_cursor(false);
  }

  int master_ = -1;
  int slave_ = -1;
  bool had_term_ = false;
  std::string saved_term_;
};

TEST_F(TerminalScreenTest, TakesSizeAndCursorFromTheTerminal) {
  TerminalScreen screen(slave_);
  std::thread terminal = terminal_answering("\x1b[12;7R");
  const ScreenInfo info = screen.info();
  terminal.join();
  EXPECT_EQ(info.rows, 30);
  EXPECT_EQ(info.columns, 100);
  EXPECT_EQ(info.cursor_row, 12);
  EXPECT_EQ(info.cursor_column, 7);
}

TEST_F(TerminalScreenTest, WithoutAnAnswerTheCursorIsOnTheLastRow) {
  TerminalScreen screen(slave_);
  const ScreenInfo info = screen.info();
  EXPECT_EQ(info.cursor_row, 30);
  EXPECT_EQ(info.cursor_column, 1);
  EXPECT_EQ(sent(0), "\x1b[6n");
}

TEST_F(TerminalScreenTest, ChangesWaitForAFlushAndDirectOutputGoesAtOnce) {
  TerminalScreen screen(slave_);
  start_drawing(screen);
  screen.put(5, 1, 'O');
  screen.put(5, 2, 'K');
  EXPECT_EQ(sent(0), "");
  screen.flush();
  EXPECT_EQ(sent(1000), "\x1b[1;29r\x1b[?25l\x1b[5;1HOK");
  screen.set_cursor(5, 3);
  screen.direct_output("\xE1");
  EXPECT_EQ(sent(1000), "\xC3\x9F");
  screen.show_cursor(true);
  // The whole screen as scroll region for the size it has now.
  EXPECT_EQ(sent(1000), "\x1b[r\x1b[5;4H\x1b[?25h");
}

TEST_F(TerminalScreenTest, AWrittenRunIsDrawnAsItsCharactersPutOneByOne) {
  TerminalScreen screen(slave_);
  start_drawing(screen);
  screen.write(5, 1, "OK");
  screen.write(5, 99, "\xE1!");  // up to the last column
  EXPECT_EQ(sent(0), "");
  screen.flush();
  EXPECT_EQ(sent(1000), "\x1b[1;29r\x1b[?25l\x1b[5;1HOK\x1b[5;99H\xC3\x9F!");
}

}  // namespace
}  // namespace quillmar::linux_host
