#include "platform/linux/terminal/console_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

namespace quillmar::linux_host {
namespace {

class ConsoleWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe2(pipe_.data(), O_NONBLOCK), 0); }
  void TearDown() override {
    ::close(pipe_[0]);
    if (pipe_[1] >= 0) ::close(pipe_[1]);
  }

  std::string arrived() {
    std::string bytes;
    std::array<char, 8192> buffer{};
    for (ssize_t got; (got = ::read(pipe_[0], buffer.data(), buffer.size())) > 0;) {
      bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return bytes;
  }

  std::array<int, 2> pipe_{-1, -1};
};

TEST_F(ConsoleWriterTest, GathersUntilFlushedAndKeepsTheOrder) {
  ConsoleWriter writer(pipe_[1]);
  writer.put("abc");
  writer.put("d");
  EXPECT_EQ(arrived(), "");
  writer.put_direct('\a');
  EXPECT_EQ(arrived(), "abcd\a");
  std::string many;
  for (int i = 0; i < 5000; ++i) many += static_cast<char>('a' + i % 26);
  writer.put(many);
  writer.flush();
  EXPECT_EQ(arrived(), many);
}

// For a terminal that is not drawn on: each byte as its glyph, but the line
// ends and the bell, through both ways out.
TEST_F(ConsoleWriterTest, GlyphsKeepLineEndsAndTheBellAndNoOtherControlByte) {
  struct Case {
    bool utf8;
    std::string expected;
  };
  for (const Case& c : {Case{true, "A\xC3\x9F\xE2\x98\xBA\xE2\x86\x90 \r\n\a\xE2\x99\xAB"},
                        Case{false, "A??? \r\n\a?"}}) {
    ConsoleWriter writer(pipe_[1]);
    writer.show_glyphs(c.utf8);
    writer.put(std::string("A\xE1\x01\x1B\x00\r\n", 7));
    writer.put_direct('\a');
    writer.put_direct('\x0E');
    EXPECT_EQ(arrived(), c.expected) << c.utf8;
  }
}

TEST_F(ConsoleWriterTest, FullBufferGoesOutWithoutAFlush) {
  ConsoleWriter writer(pipe_[1]);
  writer.put(std::string(4097, 'x'));
  EXPECT_GE(arrived().size(), 4096u);
}

// The console text waits while the run's files are not known: the clock
// sends nothing until the writer stops holding, a full buffer still goes out.
TEST_F(ConsoleWriterTest, HeldTextWaitsForNoClockUntilTheHoldEnds) {
  ConsoleWriter writer(pipe_[1]);
  const std::string line(300, 'a');
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  writer.put(line);
  EXPECT_EQ(arrived(), "");
  writer.stop_holding();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  writer.put(line);
  EXPECT_EQ(arrived(), line + line);
}

// A standard output found to be one of the run's files: what it gathered is
// dropped, and what follows goes to the descriptor given, or nowhere.
TEST_F(ConsoleWriterTest, SentElsewhereDropsWhatWasGathered) {
  ConsoleWriter writer(-1);
  writer.put("banner");
  writer.send_to(pipe_[1]);
  writer.put_direct("report");
  EXPECT_EQ(arrived(), "report");
  writer.put("more");
  writer.send_to(-1);
  writer.put_direct("lost");
  writer.flush();
  EXPECT_EQ(arrived(), "");
}

// A refused write is dropped, not repeated: console text that cannot go
// out is lost, and what comes after it still goes out.
TEST_F(ConsoleWriterTest, RefusedWriteIsDropped) {
  const int refusing = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(refusing, 0);
  {
    ConsoleWriter writer(refusing);
    writer.put("lost");
    writer.flush();
    writer.put_direct('x');
    // The same descriptor, now one that takes bytes: nothing of the refused
    // text is kept to be sent again.
    ASSERT_EQ(::dup2(pipe_[1], refusing), refusing);
    writer.flush();
    EXPECT_EQ(arrived(), "");
    writer.put("next");
    writer.flush();
    EXPECT_EQ(arrived(), "next");
  }
  ::close(refusing);
}

}  // namespace
}  // namespace quillmar::linux_host
