// What the host does to a run from outside, and what it finds at start: a
// termination while the reader of standard output never reads, a hang-up
// under nohup, a terminal that cannot draw, a window larger than any screen,
// an address space nearly used up, and a terminal that is standard input
// without being the controlling one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/program_run.h"
#include "e2e/terminal_session.h"
#include "fixtures/pseudo_terminal.h"

namespace quillmar::e2e {
namespace {

namespace fs = std::filesystem;
using test::PseudoTerminal;

const std::string banner = "Quillmar 1.01-";
const std::string report_marker = " in module QUILLMAR at address ";

// A bound that only keeps a run that hangs from holding up the suite: a
// run under the sanitizers on a loaded machine takes its time.
constexpr std::chrono::seconds hang_bound{120};

// The run's end within `bound`, or -1 after killing a run that hangs.
int end_within(pid_t pid, std::chrono::seconds bound = hang_bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class HostRun : public testing::Test {
 protected:
  void make_list(int records) {
    const std::string command = std::string(QUILLMAR_GENERATOR) + " --records " +
                                std::to_string(records) + " --seed 7 '" +
                                (board.path() / "USER.LST").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string listing() const { return read_file(work.path() / "USERLIST.TXT").value_or(""); }
  // The whole listing's size, from a run that nothing disturbs.
  std::size_t full_size() {
    TemporaryDirectory elsewhere;
    EXPECT_EQ(run_program(elsewhere.path(), {board.argument()}).exit_status, 0);
    return read_file(elsewhere.path() / "USERLIST.TXT").value_or("").size();
  }

  // A run whose standard output is a pipe that the test holds open and does
  // not read (until it chooses to): started, and held up writing to it.
  struct HeldUpRun {
    pid_t pid = 0;
    int reader = -1;
    HeldUpRun() = default;
    HeldUpRun(HeldUpRun&& other) noexcept
        : pid(other.pid), reader(std::exchange(other.reader, -1)) {}
    HeldUpRun& operator=(HeldUpRun&&) = delete;
    bool valid() const { return pid > 0 && reader >= 0; }
    ~HeldUpRun() {
      if (reader >= 0) close(reader);
    }
  };
  HeldUpRun hold_up(Launch launch) {
    HeldUpRun held;
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return held;
    launch.standard_output = pipe_fds[1];
    held.pid = start_program(work.path(), {board.argument()}, launch);
    close(pipe_fds[1]);
    held.reader = pipe_fds[0];
    if (!wait_until([&] { return blocked_call(held.pid) == write_call; })) held.pid = 0;
    return held;
  }

  TemporaryDirectory board;
  TemporaryDirectory work;
};

// Standard output is a pipe whose reader holds it open and never reads:
// one signal ends the run at once, with the listing cut between two blocks.
class EndedWhileTheReaderNeverReads : public HostRun, public testing::WithParamInterface<int> {};

TEST_P(EndedWhileTheReaderNeverReads, OneSignalEndsTheRun) {
  make_list(20000);
  const std::size_t whole = full_size();
  const HeldUpRun held = hold_up(Launch{});
  ASSERT_TRUE(held.valid());
  const pid_t pid = held.pid;
  kill(pid, GetParam());
  EXPECT_EQ(end_within(pid), 128 + GetParam());
  const std::string report = listing();
  EXPECT_GT(report.size(), 0u);
  EXPECT_LT(report.size(), whole);
  EXPECT_TRUE(report.ends_with("[EOU] \r\n") || report.ends_with("\r\n")) << report.size();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedWhileTheReaderNeverReads, testing::Values(SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// A hang-up the shell set to be ignored.
class HostHangUp : public HostRun {};

// nohup starts a command with SIGHUP ignored: a hang-up then ends nothing.
TEST_F(HostHangUp, UnderNohupAHangUpEndsNothing) {
  make_list(20000);
  const std::size_t whole = full_size();
  Launch launch;
  launch.wrapper = {"nohup"};
  const HeldUpRun held = hold_up(launch);
  ASSERT_TRUE(held.valid());
  const pid_t pid = held.pid;
  kill(pid, SIGHUP);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(blocked_call(pid), write_call) << "the hang-up ended the wait";
  char buffer[65536];
  while (read(held.reader, buffer, sizeof buffer) > 0) {
  }
  EXPECT_EQ(end_within(pid), 0);
  EXPECT_EQ(listing().size(), whole);
}

// Runs the program with standard output (and standard input, when asked)
// on a pseudo-terminal of `rows` x `columns`, TERM as given; returns its
// status and what reached the terminal.
struct TerminalResult {
  int status = -1;
  std::string output;
};

TerminalResult run_on_terminal(const fs::path& directory, const std::string& argument,
                               const std::string& term, unsigned short rows, unsigned short columns,
                               std::uint64_t address_space = 0,
                               const std::vector<std::string>& environment = {}) {
  PseudoTerminal terminal;
  if (!terminal.valid() || !terminal.set_size(rows, columns)) return {};
  // The bytes as the program sends them, line ends not translated.
  termios settings = terminal.settings();
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tcsetattr(terminal.slave(), TCSANOW, &settings);
  Launch launch;
  launch.standard_output = terminal.slave();
  launch.environment = {"TERM=" + term, "LC_ALL=C.UTF-8"};
  launch.environment.insert(launch.environment.end(), environment.begin(), environment.end());
  launch.address_space_limit = address_space;
  const pid_t pid = start_program(directory, {argument}, launch);
  // So that the last read waits for every byte of the run, not for a pause
  // that a loaded host can make longer than any bound.
  terminal.hand_over_slave();
  TerminalResult result;
  const auto deadline = std::chrono::steady_clock::now() + hang_bound;
  for (;;) {
    result.output += terminal.read(std::string::npos, 20);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      result.status = end_within(pid, std::chrono::seconds(0));
      break;
    }
  }
  result.output += terminal.read(std::string::npos, 20);
  return result;
}

// The screen a terminal gets, by what it can draw and the memory left.
class HostScreen : public HostRun {};

// A terminal whose entry lacks what drawing the screen takes (cursor
// addressing, a scroll region, a cursor report) gets the console text as
// plain text: no sequence of any kind, not even the question for the cursor.
TEST_F(HostScreen, ATerminalThatCannotDrawTheScreenGetsPlainText) {
  make_list(3);
  // No cursor addressing; none of the rest; a scroll region but no report.
  for (const char* term : {"dumb", "vt52", "ansi"}) {
    const TerminalResult plain = run_on_terminal(work.path(), board.argument(), term, 25, 80);
    EXPECT_EQ(plain.status, 0) << term;
    EXPECT_EQ(plain.output.find('\x1b'), std::string::npos) << term << ": " << plain.output;
    EXPECT_NE(plain.output.find("Release (a)\r\n"), std::string::npos)
        << term << ": " << plain.output;
    EXPECT_NE(plain.output.find("100% 3 \r\n"), std::string::npos) << term << ": " << plain.output;
    // Every byte shows as its glyph, as on a screen that is drawn: the sharp
    // s of the banner is one character of UTF-8, not a byte the terminal
    // cannot show.
    EXPECT_NE(plain.output.find("1.01-\xC3\x9F"
                                "eta"),
              std::string::npos)
        << term << ": " << plain.output;
    EXPECT_EQ(plain.output.find('\xE1'), std::string::npos) << term << ": " << plain.output;
  }
  // A terminal that can draw still gets its sequences, and only those its
  // entry has: the VT100 cannot hide its cursor.
  const TerminalResult vt100 = run_on_terminal(work.path(), board.argument(), "vt100", 25, 80);
  EXPECT_EQ(vt100.status, 0);
  EXPECT_NE(vt100.output.find("\x1b[1;24r"), std::string::npos) << vt100.output;
  EXPECT_EQ(vt100.output.find("\x1b[?25"), std::string::npos) << vt100.output;
}

// A window can claim 65535 by 65535 cells: the screen keeps a size it can
// hold, and the run converts as usual.
TEST_F(HostScreen, AHugeWindowIsDrawnAtASaneSize) {
  make_list(3);
  const TerminalResult huge = run_on_terminal(work.path(), board.argument(), "vt100", 40000, 60000);
  EXPECT_EQ(huge.status, 0) << huge.output;
  EXPECT_NE(huge.output.find(banner), std::string::npos);
  EXPECT_NE(listing().find("[EOU] "), std::string::npos);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_space_limits_work = false;  // the sanitizer reserves terabytes
constexpr bool preloaded_allocators_work = false;  // and brings its own allocator
#else
constexpr bool address_space_limits_work = true;
constexpr bool preloaded_allocators_work = true;
#endif

// A screen whose model does not fit in the memory left is not drawn: the
// console text goes out as plain text, as on a terminal that cannot draw,
// and nothing else reaches the terminal, not even the question for its
// cursor. The model of a 400 by 1000 window takes more than a megabyte.
TEST_F(HostScreen, AScreenTooLargeForTheMemoryLeftGetsPlainText) {
  if (!preloaded_allocators_work) GTEST_SKIP() << "the sanitizer brings its own allocator";
  make_list(3);
  const TerminalResult run =
      run_on_terminal(work.path(), board.argument(), "xterm", 400, 1000, 0,
                      {std::string("LD_PRELOAD=") + QUILLMAR_ALLOCATION_SHIM,
                       "QUILLMAR_FAIL_ALLOCATIONS_FROM=" + std::to_string(1 << 20)});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Release (a)\r\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("100% 3 \r\n"), std::string::npos) << run.output;
  EXPECT_NE(listing().find("[EOU] "), std::string::npos);
}

// A run with little address space left.
class HostMemory : public HostRun {};

// Under a shell's ulimit -v, a run that can start at all ends with the
// listing or a report, never by a signal, also where the terminal's screen
// does not fit: running out of memory is a failure like any other, also
// where not even the memory to raise it is left. The sweeps start at the
// smallest limit at which the host can load the program at all (below it
// the loader fails with 127).
TEST_F(HostMemory, AnAddressSpaceNearlyUsedUpEndsInAReport) {
  if (!address_space_limits_work) GTEST_SKIP() << "address space limits do not apply";
  make_list(3);
  constexpr int loader_failure = 127;
  constexpr std::uint64_t fine_step = 8u << 10;
  constexpr std::uint64_t step = 64u << 10;
  std::uint64_t smallest = 4u << 20;
  Launch launch;
  for (; smallest < (64u << 20); smallest += fine_step) {
    launch.address_space_limit = smallest;
    if (run_program(work.path(), {board.argument()}, launch).exit_status != loader_failure) break;
  }
  ASSERT_LT(smallest, 64u << 20) << "no limit lets the program start";
  bool converted = false;
  for (std::uint64_t limit = smallest; limit < smallest + 128 * fine_step; limit += fine_step) {
    launch.address_space_limit = limit;
    const ProgramResult run = run_program(work.path(), {board.argument()}, launch);
    const std::string what = std::to_string(limit >> 10) + " KB: status " +
                             std::to_string(run.exit_status) + "\n" + run.output;
    EXPECT_LT(run.exit_status, 128) << what;
    if (run.exit_status != 0) {
      EXPECT_NE(run.output.find(report_marker), std::string::npos) << what;
    }
    converted = converted || run.exit_status == 0;
  }
  EXPECT_TRUE(converted) << "the sweep ends below the limit at which a run converts";
  for (std::uint64_t limit = smallest; limit < smallest + 32 * step; limit += step) {
    const TerminalResult run =
        run_on_terminal(work.path(), board.argument(), "vt100", 40000, 60000, limit);
    const std::string what = std::to_string(limit >> 10) + " KB: status " +
                             std::to_string(run.status) + "\n" + run.output;
    EXPECT_LT(run.status, 128) << what;
    if (run.status != 0) {
      EXPECT_NE(run.output.find(report_marker), std::string::npos) << what;
    } else {
      // Drawn or as plain text, never a run that shows nothing.
      EXPECT_NE(run.output.find(banner), std::string::npos) << what;
    }
  }
}

// The input terminal of a run with no controlling terminal.
class HostInputTerminal : public HostRun {};

// Started without a controlling terminal (setsid) with standard input on a
// terminal, the run takes that terminal's modes: keystrokes do not echo
// into its output while it lasts, and the settings come back at its end.
TEST_F(HostInputTerminal, WithoutAControllingTerminalTheInputTerminalIsTakenOver) {
  make_list(20000);
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.valid());
  const termios before = terminal.settings();
  ASSERT_NE(before.c_lflag & ECHO, 0u);
  Launch launch;
  launch.standard_input = terminal.slave();
  const HeldUpRun held = hold_up(launch);
  ASSERT_TRUE(held.valid());
  const pid_t pid = held.pid;
  EXPECT_EQ(terminal.settings().c_lflag & (ECHO | ICANON), 0u) << "keys echo during the run";
  kill(pid, SIGTERM);
  EXPECT_EQ(end_within(pid), 128 + SIGTERM);
  EXPECT_EQ(terminal.settings().c_lflag, before.c_lflag);
}

// The bytes the process has read from any descriptor so far.
std::uint64_t bytes_read_by(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  std::uint64_t count = 0;
  while (io >> name >> count) {
    if (name == "rchar:") return count;
  }
  return 0;
}

// A terminal whose answer to the cursor question comes after the run gave
// up waiting for it (a slow link): the run takes the answer itself, at the
// end of the run or at the key wait, where it is no key, and leaves none of
// it in the input for the shell; keys typed before it reach the shell.
struct LateAnswer {
  const char* name;
  bool at_key_wait;
  std::string typed_before;
  // The bytes of the answer that come while the run still waits for it.
  std::size_t in_time = 0;
  friend void PrintTo(const LateAnswer& answer, std::ostream* out) { *out << answer.name; }
};

class LateCursorReport : public HostRun, public testing::WithParamInterface<LateAnswer> {};

// Whether the host lets a process put keys back into its terminal's input:
// a host can refuse it to all but the administrator.
bool keys_can_be_given_back() {
  std::ifstream legacy("/proc/sys/dev/tty/legacy_tiocsti");
  int allowed = 1;
  legacy >> allowed;
  return allowed != 0 || geteuid() == 0;
}

TEST_P(LateCursorReport, IsTakenByTheRunAndLeavesTheShellNothing) {
  if (!GetParam().typed_before.empty() && !keys_can_be_given_back()) {
    GTEST_SKIP() << "this host lets no process put keys back";
  }
  const bool at_key_wait = GetParam().at_key_wait;
  make_list(3);
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.valid() && terminal.set_size(25, 80));
  Launch launch;
  launch.standard_output = terminal.slave();
  if (at_key_wait) launch.standard_input = terminal.slave();
  launch.environment = {"TERM=xterm", "LC_ALL=C.UTF-8"};
  const pid_t pid = start_program(
      work.path(), {at_key_wait ? board.argument() + "MISSING/" : board.argument()}, launch);
  // The question, then the banner, drawn once the run stopped waiting.
  const std::string answer = "\x1b[24;1R";
  std::string output;
  ASSERT_TRUE(wait_until([&] {
    output += terminal.read(std::string::npos, 20);
    return output.find("\x1b[6n") != std::string::npos;
  })) << output;
  const std::string in_time = answer.substr(0, GetParam().in_time);
  ASSERT_EQ(write(terminal.master(), in_time.data(), in_time.size()),
            static_cast<ssize_t>(in_time.size()));
  ASSERT_TRUE(wait_until([&] {
    output += terminal.read(std::string::npos, 20);
    return output.find(banner) != std::string::npos;
  })) << output;
  if (at_key_wait) {
    ASSERT_TRUE(wait_until([&] { return blocked_call(pid) == key_wait_call; }));
  }
  const std::string late = answer.substr(in_time.size());
  const std::uint64_t read_before = bytes_read_by(pid);
  const std::string sent = GetParam().typed_before + late;
  ASSERT_EQ(write(terminal.master(), sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
  if (at_key_wait) {
    // Read whole, and the wait goes on for a key.
    ASSERT_TRUE(wait_until([&] {
      return (bytes_read_by(pid) == read_before + late.size() &&
              blocked_call(pid) == key_wait_call) ||
             process_state_letter(pid) == 'Z';
    }));
    ASSERT_NE(process_state_letter(pid), 'Z') << "the answer ended the key wait";
    ASSERT_EQ(write(terminal.master(), "y", 1), 1);
  }
  EXPECT_EQ(end_within(pid), at_key_wait ? 76 : 0);
  output += terminal.read(std::string::npos, 20);
  EXPECT_EQ(output.find("24;1R"), std::string::npos) << output;
  // What the shell reads next, its line editing off to read what has no
  // line end.
  termios raw = terminal.settings();
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(terminal.slave(), TCSANOW, &raw);
  std::string left(64, '\0');
  const ssize_t count = read(terminal.slave(), left.data(), left.size());
  left.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
  EXPECT_EQ(left, GetParam().typed_before) << "what the shell would read";
}

INSTANTIATE_TEST_SUITE_P(Ends, LateCursorReport,
                         testing::Values(LateAnswer{"AtTheEnd", false, ""},
                                         LateAnswer{"AtTheKeyWait", true, ""},
                                         LateAnswer{"AfterKeysTypedAtTheEnd", false, "ls"},
                                         LateAnswer{"SplitAtTheEnd", false, "", 4},
                                         LateAnswer{"SplitAtTheKeyWait", true, "", 4}),
                         [](const testing::TestParamInfo<LateAnswer>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace quillmar::e2e
