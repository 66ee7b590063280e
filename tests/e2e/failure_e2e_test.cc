// How runs of the built program end on the real host: a full disk, the same
// location in two runs, the key wait on a terminal, a termination from
// outside in the middle of a large conversion, and the low-level faults.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_run.h"
#include "e2e/terminal_session.h"
#include "fixtures/stack_overflow.h"
#include "platform/linux/linux_dos.h"
#include "platform/linux/process_state.h"
#include "platform/terminable_dos.h"

namespace quillmar::e2e {
namespace {

using linux_host::LinuxDos;

namespace fs = std::filesystem;

void make_user_list(const fs::path& path, int records) {
  const std::string command = std::string(QUILLMAR_GENERATOR) + " --records " +
                              std::to_string(records) + " --seed 7 '" + path.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

// The nine characters after " at address " in the one report of `output`.
std::string failure_location(const std::string& output) {
  const std::size_t at = output.find(" in module QUILLMAR at address ");
  if (at == std::string::npos) return "";
  return output.substr(at + 31, 9);
}

class FailureRun : public testing::Test {
 public:
  std::string missing_directory() const { return board.argument() + "MISSING/"; }

  // A script for a terminal session that runs the program, with job
  // control, on the list in place and holds it up in the middle of the
  // conversion (`held_run`); then "ENDED" is echoed and the status goes to "status", the
  // settings before and after to "before" and "after". `environment` is put
  // before the program's command as well.
  std::string held_run_script(const std::string& environment = "") const {
    return "stty -g > before\nset -m\nclear\n" + held_run(environment) +
           "\n"
           "echo $? > status.new\n"
           "echo ENDED\n"
           "stty -g > after\n"
           "mv status.new status\n"
           "while :; do sleep 1; done\n";
  }

  // The script's line that runs the program on the list in place and holds
  // it up in the middle of the conversion until the file "go" is made (the
  // file "held" says it is held), `environment` before its command.
  std::string held_run(const std::string& environment = "") const {
    // A sanitizer build wants its runtime first among the loaded libraries;
    // the shim comes before it, and that is all right.
    const std::string hold = "QUILLMAR_HOLD_READ=" + std::to_string(1000 * 2089) + ":'" +
                             work.path().string() + "' LD_PRELOAD='" + QUILLMAR_FAULT_SHIM +
                             "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
                             "verify_asan_link_order=0\" ";
    return hold + environment +
           recording_its_pid("'" + std::string(QUILLMAR_EXECUTABLE) + "' '" + board.argument() +
                             "'");
  }

 protected:
  fs::path list_path() const { return board.path() / "USER.LST"; }
  fs::path report_path() const { return work.path() / "USERLIST.TXT"; }

  // The listing a run that is not disturbed writes for the list in place.
  std::string full_listing() {
    TemporaryDirectory elsewhere;
    const ProgramResult result = run_program(elsewhere.path(), {board.argument()});
    EXPECT_EQ(result.exit_status, 0);
    return read_file(elsewhere.path() / "USERLIST.TXT").value_or("");
  }

  TemporaryDirectory board;
  TemporaryDirectory work;
};

TEST_F(FailureRun, FullDiskKeepsTheBlocksThatReachedIt) {
  make_user_list(list_path(), 40);
  const std::string listing = full_listing();
  ASSERT_GT(listing.size(), 3000u);
  const ProgramResult result = run_program(work.path(), {board.argument()}, 2 * 512);
  EXPECT_EQ(result.exit_status, 61);
  EXPECT_NE(result.output.find("\r\nDisk full in module QUILLMAR at address "), std::string::npos)
      << result.output;
  EXPECT_EQ(read_file(report_path()), listing.substr(0, 2 * 512));
}

TEST_F(FailureRun, SameOperationShowsTheSameOffsetInEveryRun) {
  std::string locations[2];
  for (std::string& location : locations) {
    const ProgramResult result = run_program(work.path(), {board.argument() + "MISSING/"});
    EXPECT_EQ(result.exit_status, 76);
    EXPECT_NE(result.output.find("\r\nPath not found in module QUILLMAR at address "),
              std::string::npos);
    location = failure_location(result.output);
    ASSERT_EQ(location.size(), 9u);
    EXPECT_EQ(location.find_first_not_of("0123456789ABCDEF:"), std::string::npos) << location;
    EXPECT_EQ(location[4], ':');
  }
  // The segment moves with where the program was loaded; the offset stays.
  EXPECT_EQ(locations[0].substr(5), locations[1].substr(5));
}

// The lines of a trace that strace wrote of `call` (a write or an ioctl).
std::vector<std::string> traced_calls(const std::string& trace, const std::string& call) {
  std::vector<std::string> calls;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" " + call + "(") != std::string::npos) calls.push_back(line);
  }
  return calls;
}

// A report to a redirected standard output goes out as one write, and the
// program does not ask the host what standard output is at every character.
TEST_F(FailureRun, AStreamReportIsOneWriteWithNoTerminalQueryPerCharacter) {
  if (std::system("strace -qq -o /dev/null true >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "strace cannot trace here";
  }
  const fs::path trace = work.path() / "trace";
  Launch launch;
  // The leak check of a sanitizer build cannot run under a tracer.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  launch.environment = {
      "ASAN_OPTIONS=" + (sanitizer == nullptr ? std::string() : std::string(sanitizer) + ":") +
      "detect_leaks=0"};
  launch.wrapper = {"strace", "-f", "-qq", "-o", trace.string(), "-e", "trace=write,ioctl",
                    "-s",     "512"};
  const ProgramResult result = run_program(work.path(), {missing_directory()}, launch);
  EXPECT_EQ(result.exit_status, 76);
  const std::string location = failure_location(result.output);
  ASSERT_EQ(location.size(), 9u) << result.output;
  const std::string traced = read_file(trace).value_or("");
  const std::string report =
      "\\r\\nPath not found in module QUILLMAR at address " + location + "\\r\\n";
  int report_writes = 0;
  for (const std::string& write : traced_calls(traced, "write")) {
    if (write.find("write(1, ") == std::string::npos ||
        write.find("Path not found") == std::string::npos) {
      continue;
    }
    ++report_writes;
    EXPECT_NE(write.find("write(1, \"" + report + "\", 58) = 58"), std::string::npos) << write;
  }
  EXPECT_EQ(report_writes, 1) << traced;
  // The standard handles are asked at start, a few times each.
  std::size_t queries = 0;
  for (const std::string& ioctl : traced_calls(traced, "ioctl")) {
    if (ioctl.find("TCGETS") != std::string::npos) ++queries;
  }
  EXPECT_LT(queries, 16u) << traced;
}

// The run's settings: no echo and no line editing, and the keys that
// interrupt and quit are plain keys; the stop key still stops the job.
constexpr tcflag_t run_local_modes = ECHO | ICANON;

bool has_run_settings(const termios& settings) {
  return (settings.c_lflag & run_local_modes) == 0 && (settings.c_lflag & ISIG) != 0 &&
         settings.c_cc[VINTR] == _POSIX_VDISABLE && settings.c_cc[VQUIT] == _POSIX_VDISABLE &&
         settings.c_cc[VSUSP] != _POSIX_VDISABLE;
}

// A script for a terminal session that runs the program on a directory that
// does not exist, so that it waits for a key after its report: `before_run`
// first (after the settings found are saved in "before"), `after_run` once
// it ended or stopped; then its status goes to "status", the settings to
// "after".
std::string failing_run_script(const FailureRun& run, const std::string& before_run,
                               const std::string& after_run = "") {
  return "stty -g > before\n" + before_run +
         recording_its_pid("'" + std::string(QUILLMAR_EXECUTABLE) + "' '" +
                           run.missing_directory() + "'") +
         "\n" + after_run +
         "echo $? > status.new\n"
         "stty -g > after\n"
         "mv status.new status\n"
         "while :; do sleep 1; done\n";
}

// The run of that script, once it waits for the key.
pid_t key_waiting_run(const TerminalSession& session) {
  if (!wait_until([&] { return session.has("pid"); })) return 0;
  const pid_t pid = session.pid();
  wait_until([&] { return blocked_call(pid) == key_wait_call || session.has("status"); });
  return pid;
}

// Whether the terminal that `pid` writes to has its output stopped: a write
// that may not wait is then refused. The byte tried is a NUL, which a
// terminal that takes it shows as nothing.
bool output_is_stopped(pid_t pid) {
  const std::string terminal = "/proc/" + std::to_string(pid) + "/fd/1";
  const int fd = open(terminal.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool refused = write(fd, "", 1) < 0 && errno == EAGAIN;
  close(fd);
  return refused;
}

TEST_F(FailureRun, KeyWaitOnTheTerminalTakesOnlyAFreshKey) {
  if (!TerminalSession::available()) GTEST_SKIP() << "no tmux";
  TerminalSession session(work.path(),
                          failing_run_script(*this, "while [ ! -e go ]; do sleep 0.05; done\n"));
  ASSERT_TRUE(wait_until([&] { return session.has("before"); }));
  // Typed before the program even starts: the wait must not take it.
  session.type("x");
  ASSERT_TRUE(wait_until([&] { return session.screen().find('x') != std::string::npos; }));
  std::ofstream(work.path() / "go");
  ASSERT_GT(key_waiting_run(session), 0);
  ASSERT_FALSE(session.has("status")) << "the key typed before the wait ended it";

  const std::string screen = session.screen();
  EXPECT_NE(screen.find("Path not found in module QUILLMAR at address "), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Hit any key to return to system"), std::string::npos) << screen;
  EXPECT_TRUE(has_run_settings(session.settings()));

  session.type("y");
  ASSERT_TRUE(wait_until([&] { return session.has("status"); }));
  EXPECT_EQ(session.file("status"), "76\n");
  EXPECT_EQ(session.file("after"), session.file("before"));
}

// The pause before the key is read: a poll of no descriptor.
const std::string pause_call = std::to_string(SYS_ppoll) + " 0";

// A key typed while the prompt stands and the pause lasts came before the
// wait: it is thrown away, and only a fresh key ends the wait.
TEST_F(FailureRun, AKeyTypedDuringThePauseDoesNotEndTheWait) {
  if (!TerminalSession::available()) GTEST_SKIP() << "no tmux";
  const TerminalSession session(work.path(), failing_run_script(*this, "clear\n"));
  ASSERT_TRUE(wait_until([&] { return session.has("pid"); }));
  const pid_t pid = session.pid();
  ASSERT_TRUE(wait_until([&] { return blocked_call(pid) == pause_call || session.has("status"); }));
  session.type("p");
  ASSERT_TRUE(
      wait_until([&] { return session.pending_input() == 1 || blocked_call(pid) != pause_call; }));
  ASSERT_EQ(blocked_call(pid), pause_call) << "the pause was over before the key came";
  ASSERT_TRUE(
      wait_until([&] { return blocked_call(pid) == key_wait_call || session.has("status"); }));
  ASSERT_FALSE(session.has("status")) << "the key typed during the pause ended the wait";
  session.type("y");
  ASSERT_TRUE(wait_until([&] { return session.has("status"); }));
  EXPECT_EQ(session.file("status"), "76\n");
  EXPECT_EQ(session.file("after"), session.file("before"));
}

// The interrupt and the quit signal, sent from outside, end nothing at the
// key wait; the keys that would send them are plain keys there and end the
// wait as any key does.
class BreakKeyAtTheWait : public FailureRun, public testing::WithParamInterface<const char*> {};

TEST_P(BreakKeyAtTheWait, EndsTheWaitAfterTheSignalsEndedNothing) {
  if (!TerminalSession::available()) GTEST_SKIP() << "no tmux";
  const TerminalSession session(work.path(), failing_run_script(*this, "set -m\nclear\n"));
  const pid_t pid = key_waiting_run(session);
  ASSERT_GT(pid, 0);
  ASSERT_FALSE(session.has("status"));
  kill(pid, SIGINT);
  kill(pid, SIGQUIT);
  session.press(GetParam());
  ASSERT_TRUE(wait_until([&] { return session.has("status"); }));
  EXPECT_EQ(session.file("status"), "76\n") << "not ended by the key";
  EXPECT_EQ(session.file("after"), session.file("before"));
  EXPECT_EQ(session.scroll_region(), "0 24\n");
}

INSTANTIATE_TEST_SUITE_P(Keys, BreakKeyAtTheWait, testing::Values("C-c", "C-\\"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.index == 0 ? "Interrupt" : "Quit");
                         });

// Ended from outside by a termination or a hang-up: neither is caught by
// anything but the run's own handler.
class EndedFromOutside : public FailureRun, public testing::WithParamInterface<int> {};

TEST_P(EndedFromOutside, KeepsEveryBlockAndGivesTheTerminalBack) {
  if (!TerminalSession::available()) GTEST_SKIP() << "no tmux";
  const int signal = GetParam();
  make_user_list(list_path(), 20000);
  const std::string listing = full_listing();
  const std::string program = QUILLMAR_EXECUTABLE;
  ASSERT_EQ(mkfifo((work.path() / "console").c_str(), 0600), 0);
  // Standard output goes to a pipe that is not read until the program is
  // held up writing its progress, so the termination strikes mid-run.
  const int console = open((work.path() / "console").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(console, 0);
  TerminalSession session(work.path(), "stty -g > before\n'" + program + "' '" + board.argument() +
                                           "' > console &\n"
                                           "echo $! > pid.new\n"
                                           "mv pid.new pid\n"
                                           "wait $!\n"
                                           "echo $? > status.new\n"
                                           "stty -g > after\n"
                                           "mv status.new status\n"
                                           "while :; do sleep 1; done\n");
  ASSERT_TRUE(wait_until([&] { return session.has("pid"); }));
  const pid_t pid = session.pid();
  ASSERT_TRUE(wait_until([&] { return blocked_call(pid) == write_call || session.has("status"); }));
  ASSERT_FALSE(session.has("status")) << "the conversion ended before it could be held up";
  EXPECT_TRUE(has_run_settings(session.settings())) << "the run did not take over";

  // A shell puts its own settings back while a job is stopped; continued,
  // the run sets the terminal up again.
  const termios during = session.settings();
  kill(pid, SIGSTOP);
  ASSERT_TRUE(wait_until([&] { return process_state_letter(pid) == 'T'; }));
  termios shell = during;
  shell.c_lflag |= run_local_modes;
  shell.c_cc[VINTR] = '\x03';
  shell.c_cc[VQUIT] = '\x1c';
  session.set_settings(shell);
  ASSERT_FALSE(has_run_settings(session.settings()));
  kill(pid, SIGCONT);
  ASSERT_TRUE(wait_until([&] { return has_run_settings(session.settings()); }));
  EXPECT_EQ(session.settings().c_lflag, during.c_lflag);
  ASSERT_TRUE(wait_until([&] { return blocked_call(pid) == write_call; }));

  // The break keys are plain keys to the terminal while the run lasts.
  session.press("C-c");
  session.press("C-\\");
  ASSERT_TRUE(wait_until([&] { return session.pending_input() == 2; }));
  EXPECT_EQ(blocked_call(pid), write_call);

  // The reader still never reads: the end must not wait for it.
  kill(pid, signal);
  ASSERT_TRUE(wait_until([&] { return session.has("status"); }));
  close(console);
  EXPECT_EQ(session.file("status"), std::to_string(128 + signal) + "\n");
  EXPECT_EQ(session.file("after"), session.file("before"));

  // Every user block the run made is on the disk, and nothing after it: the
  // listing is the full one cut at the start of a block.
  const std::string report = read_file(report_path()).value_or("");
  EXPECT_GT(report.size(), 0u);
  EXPECT_LT(report.size(), listing.size());
  EXPECT_TRUE(listing.starts_with(report));
  EXPECT_EQ(listing.compare(report.size(), 6, "[SOU] "), 0) << report.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedFromOutside, testing::Values(SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// A run stopped and continued by job control.
class TerminalStop : public FailureRun {};

// Stopped by the keyboard's stop signal, the run gives the terminal its own
// settings and screen back itself before it stops (a shell without job
// control does not), and sets them up again when continued. The run is a
// job of its own in the terminal's foreground, so that the stop is not
// discarded as it is for an orphaned process group.
TEST_F(TerminalStop, AStopGivesTheTerminalBackAndAContinueTakesItAgain) {
  if (!TerminalSession::available()) GTEST_SKIP() << "no tmux";
  const TerminalSession session(work.path(),
                                failing_run_script(*this, "set -m\nclear\n",
                                                   "stty -g > stopped\n"
                                                   "echo $? > stop.status\n"
                                                   "while [ ! -e resume ]; do sleep 0.05; done\n"
                                                   "fg > /dev/null\n"));
  const pid_t pid = key_waiting_run(session);
  ASSERT_GT(pid, 0);
  ASSERT_NE(session.scroll_region(), "0 24\n") << "the run did not take the screen";
  EXPECT_TRUE(has_run_settings(session.settings())) << "the run did not take over";

  kill(pid, SIGTSTP);
  ASSERT_TRUE(wait_until([&] { return session.has("stop.status"); }));
  EXPECT_EQ(process_state_letter(pid), 'T');
  EXPECT_EQ(session.file("stopped"), session.file("before")) << "stopped with the terminal raw";
  EXPECT_EQ(session.scroll_region(), "0 24\n");
  EXPECT_TRUE(session.cursor().starts_with("1 ")) << session.cursor();

  std::ofstream(work.path() / "resume");
  ASSERT_TRUE(wait_until([&] { return has_run_settings(session.settings()); }));
  ASSERT_TRUE(wait_until([&] { return blocked_call(pid) == key_wait_call; }));
  session.type("y");
  ASSERT_TRUE(wait_until([&] { return session.has("status"); }));
  EXPECT_EQ(session.file("status"), "76\n");
  EXPECT_EQ(session.file("after"), session.file("before"));
  EXPECT_EQ(session.scroll_region(), "0 24\n");
}

// Job control from the keyboard in the middle of a conversion: the break
// keys end nothing, the stop key stops the run after it gave the terminal
// back, `bg` stops it again at once (it draws on the terminal, which is the
// shell's then), and `fg` sets the terminal up again and the run finishes
// its listing.
TEST_F(TerminalStop, TheStopKeyStopsTheRunAndFgFinishesIt) {
  if (!TerminalSession::available()) GTEST_SKIP() << "no tmux";
  make_user_list(list_path(), 2000);
  const std::string listing = full_listing();
  const TerminalSession session(work.path(), "stty -g > before\nset -m\nclear\n" + held_run() +
                                                 "\n"
                                                 "stty -g > stopped\n"
                                                 "touch stop.seen\n"
                                                 "while [ ! -e background ]; do sleep 0.05; done\n"
                                                 "bg > /dev/null\n"
                                                 "while :; do jobs > jobs.new; mv jobs.new jobs;"
                                                 " [ -e resume ] && break; sleep 0.05; done\n"
                                                 "fg > /dev/null\n"
                                                 "echo $? > status.new\n"
                                                 "stty -g > after\n"
                                                 "mv status.new status\n"
                                                 "while :; do sleep 1; done\n");
  ASSERT_TRUE(wait_until([&] { return session.has("held"); }));
  const pid_t pid = session.pid();
  ASSERT_TRUE(has_run_settings(session.settings())) << "the run did not take over";
  ASSERT_NE(session.scroll_region(), "0 24\n") << "the run did not take the screen";

  session.press("C-c");
  session.press("C-\\");
  ASSERT_TRUE(wait_until([&] { return session.pending_input() == 2; }));
  EXPECT_NE(process_state_letter(pid), 'T');
  EXPECT_FALSE(session.has("stop.seen")) << "a break key ended or stopped the run";

  session.press("C-z");
  ASSERT_TRUE(wait_until([&] { return session.has("stop.seen"); }));
  EXPECT_EQ(process_state_letter(pid), 'T');
  EXPECT_EQ(session.file("stopped"), session.file("before")) << "stopped with the terminal raw";
  EXPECT_EQ(session.scroll_region(), "0 24\n");
  EXPECT_TRUE(session.cursor().starts_with("1 ")) << session.cursor();

  std::ofstream(work.path() / "go");
  std::ofstream(work.path() / "background");
  ASSERT_TRUE(wait_until([&] {
    return session.file("jobs").find("Stopped (tty output)") != std::string::npos ||
           session.file("jobs").find("Done") != std::string::npos;
  })) << session.file("jobs");
  EXPECT_NE(session.file("jobs").find("Stopped (tty output)"), std::string::npos)
      << "the run went on in the background: " << session.file("jobs");
  EXPECT_FALSE(has_run_settings(session.settings())) << "set up from the background";
  EXPECT_EQ(session.scroll_region(), "0 24\n");

  std::ofstream(work.path() / "resume");
  ASSERT_TRUE(wait_until([&] { return session.has("status"); }));
  EXPECT_EQ(session.file("status"), "0\n");
  EXPECT_EQ(session.file("after"), session.file("before"));
  EXPECT_EQ(session.scroll_region(), "0 24\n");
  EXPECT_NE(session.screen().find("Reading : 100% - 2000"), std::string::npos) << session.screen();
  EXPECT_EQ(read_file(report_path()), listing);
}

// A terminal window resized under the run.
class WindowResize : public FailureRun {};

// The scroll region is given back for the size the window has at the end,
// also when it changed during the run.
TEST_F(WindowResize, AWindowResizedDuringTheRunGetsItsWholeScreenBack) {
  if (!TerminalSession::available()) GTEST_SKIP() << "no tmux";
  const TerminalSession session(work.path(), failing_run_script(*this, "clear\n"));
  ASSERT_GT(key_waiting_run(session), 0);
  ASSERT_FALSE(session.has("status"));
  session.resize(80, 30);
  ASSERT_TRUE(wait_until([&] { return session.rows().size() == 30u; }));
  session.type("y");
  ASSERT_TRUE(wait_until([&] { return session.has("status"); }));
  EXPECT_EQ(session.file("status"), "76\n");
  EXPECT_EQ(session.scroll_region(), "0 29\n");
}

// A resize in the middle of the conversion gives the terminal its whole new
// screen as scroll region; the run sets its own up again, so the last row of
// the screen it draws stays out of the scrolling. The run is held, the
// window resized, and the run then fails later in its list and waits for a
// key, with its screen as it drew it.
TEST_F(WindowResize, AWindowResizedInTheMiddleOfTheRunGetsItsScrollRegionSetAgain) {
  if (!TerminalSession::available()) GTEST_SKIP() << "no tmux";
  make_user_list(list_path(), 2000);
  const TerminalSession session(
      work.path(), held_run_script("QUILLMAR_FAIL_TRANSFER=pread:" + std::to_string(1500 * 2089) +
                                   ":" + std::to_string(EIO) + " "));
  ASSERT_TRUE(wait_until([&] { return session.has("held"); }));
  const pid_t pid = session.pid();
  ASSERT_EQ(session.scroll_region(), "0 23\n");
  session.resize(80, 30);
  ASSERT_TRUE(wait_until([&] { return session.scroll_region() == "0 29\n"; }))
      << "the resize kept the scroll region";
  std::ofstream(work.path() / "go");
  ASSERT_TRUE(
      wait_until([&] { return blocked_call(pid) == key_wait_call || session.has("status"); }));
  ASSERT_FALSE(session.has("status"));
  EXPECT_EQ(session.scroll_region(), "0 23\n");
  session.type("y");
  ASSERT_TRUE(wait_until([&] { return session.has("status"); }));
  EXPECT_EQ(session.scroll_region(), "0 29\n");
}

// A terminal whose output is stopped when the run ends.
class StoppedOutput : public FailureRun {};

// The operator stops the terminal's output (Ctrl-S) at the key wait, then
// presses the key: the run's give-back waits in its write. A termination
// then still gives the screen back, its output resumed for the bytes that do
// it, although the give-back was already under way.
TEST_F(StoppedOutput, ATerminationOfAGiveBackHeldByStoppedOutputStillGivesTheScreenBack) {
  if (!TerminalSession::available()) GTEST_SKIP() << "no tmux";
  const TerminalSession session(
      work.path(),
      failing_run_script(*this, "set -m\nclear\n", "ended=$?\necho ENDED\n(exit $ended)\n"));
  const pid_t pid = key_waiting_run(session);
  ASSERT_GT(pid, 0);
  ASSERT_NE(session.scroll_region(), "0 24\n") << "the run did not take the screen";
  session.press("C-s");
  ASSERT_TRUE(wait_until([&] { return output_is_stopped(pid); }));
  session.type("y");
  ASSERT_TRUE(wait_until([&] { return blocked_call(pid) == write_call || session.has("status"); }));
  ASSERT_FALSE(session.has("status")) << "the stopped output did not hold the give-back up";
  kill(pid, SIGTERM);
  ASSERT_TRUE(wait_until([&] { return session.has("status"); }));
  ASSERT_TRUE(wait_until([&] { return session.screen().find("ENDED") != std::string::npos; }))
      << session.screen();
  EXPECT_EQ(session.file("status"), std::to_string(128 + SIGTERM) + "\n");
  EXPECT_EQ(session.file("after"), session.file("before"));
  EXPECT_EQ(session.scroll_region(), "0 24\n");
  EXPECT_TRUE(session.cursor().starts_with("1 ")) << session.cursor();
}

// A signal sent to a run that waits for a key after its failure report, on
// a real terminal: how the run ends, what it shows, and that the terminal
// gets its settings, its whole screen as scroll region and its cursor back.
struct SignalEnd {
  const char* name;
  std::vector<int> signals;  // sent one right after the other
  int status;
  // The report that follows the prompt; null for a death by a signal (the
  // shell may name the signal there).
  const char* report;
  friend void PrintTo(const SignalEnd& end, std::ostream* out) { *out << end.name; }
};

class SignalAtTheKeyWait : public FailureRun, public testing::WithParamInterface<SignalEnd> {};

TEST_P(SignalAtTheKeyWait, EndsAsTheSignalSaysAndGivesTheTerminalBack) {
  if (!TerminalSession::available()) GTEST_SKIP() << "no tmux";
  const TerminalSession session(work.path(), failing_run_script(*this, "clear\n"));
  const pid_t pid = key_waiting_run(session);
  ASSERT_GT(pid, 0);
  ASSERT_FALSE(session.has("status"));
  EXPECT_NE(session.scroll_region(), "0 24\n") << "the run did not take the screen";
  for (const int signal : GetParam().signals) kill(pid, signal);
  ASSERT_TRUE(wait_until([&] { return session.has("status"); }));
  EXPECT_EQ(session.file("status"), std::to_string(GetParam().status) + "\n");
  EXPECT_EQ(session.file("after"), session.file("before"));
  EXPECT_EQ(session.scroll_region(), "0 24\n");
  EXPECT_TRUE(session.cursor().starts_with("1 ")) << session.cursor();
  const std::string screen = session.screen();
  const std::string prompt = "Hit any key to return to system";
  const std::size_t at = screen.find(prompt);
  ASSERT_NE(at, std::string::npos) << screen;
  if (GetParam().report == nullptr) {
    EXPECT_EQ(screen.find("run-time error"), std::string::npos) << screen;
    return;
  }
  std::string after_prompt = screen.substr(at + prompt.size());
  while (!after_prompt.empty() && (after_prompt.back() == '\n' || after_prompt.back() == ' ')) {
    after_prompt.pop_back();
  }
  EXPECT_EQ(after_prompt, GetParam().report) << screen;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SignalAtTheKeyWait,
    testing::Values(
        SignalEnd{"Termination", {SIGTERM}, 128 + SIGTERM, nullptr},
        SignalEnd{"HangUp", {SIGHUP}, 128 + SIGHUP, nullptr},
        SignalEnd{"SegmentFault", {SIGSEGV}, 255, "\nrun-time error R6000\n- stack overflow"},
        SignalEnd{"BusFault", {SIGBUS}, 255, "\nrun-time error R6000\n- stack overflow"},
        SignalEnd{"IllegalInstruction",
                  {SIGILL},
                  255,
                  "\nrun-time error R6002\n- floating point not loaded"},
        SignalEnd{"DivideTrap", {SIGFPE}, 255, "\nrun-time error R6003\n- integer divide by 0"},
        // A termination that comes while the fault is handled does not
        // swallow its report.
        SignalEnd{"FaultThenTermination",
                  {SIGSEGV, SIGTERM},
                  255,
                  "\nrun-time error R6000\n- stack overflow"},
        // What std::terminate ends in, and the other signals that end a
        // process by default.
        SignalEnd{"Abort", {SIGABRT}, 128 + SIGABRT, nullptr},
        SignalEnd{"UserSignal", {SIGUSR1}, 128 + SIGUSR1, nullptr},
        SignalEnd{"SecondUserSignal", {SIGUSR2}, 128 + SIGUSR2, nullptr},
        SignalEnd{"Alarm", {SIGALRM}, 128 + SIGALRM, nullptr},
        SignalEnd{"VirtualAlarm", {SIGVTALRM}, 128 + SIGVTALRM, nullptr},
        SignalEnd{"ProfilingAlarm", {SIGPROF}, 128 + SIGPROF, nullptr},
        SignalEnd{"CpuLimit", {SIGXCPU}, 128 + SIGXCPU, nullptr},
        SignalEnd{"BadSystemCall", {SIGSYS}, 128 + SIGSYS, nullptr},
        SignalEnd{"Trap", {SIGTRAP}, 128 + SIGTRAP, nullptr},
        SignalEnd{"PowerFailure", {SIGPWR}, 128 + SIGPWR, nullptr},
        SignalEnd{"InputOutputPossible", {SIGIO}, 128 + SIGIO, nullptr},
        SignalEnd{"CoprocessorStackFault", {SIGSTKFLT}, 128 + SIGSTKFLT, nullptr}),
    [](const testing::TestParamInfo<SignalEnd>& info) { return std::string(info.param.name); });

// A signal that ends or stops a run in the middle of its conversion on a
// real terminal: the terminal's cursor comes back where the run left it, so
// what the shell writes next (here "ENDED") follows the run's text and
// overwrites none of the rows before.
struct MidRunSignal {
  const char* name;
  int signal;
  int status;
  // The operator stops the terminal's output (Ctrl-S) first, which holds
  // the run up in a write: the screen is given back all the same, its
  // output resumed for the bytes that do it.
  bool output_stopped = false;
  friend void PrintTo(const MidRunSignal& end, std::ostream* out) { *out << end.name; }
};

class SignalMidRun : public FailureRun, public testing::WithParamInterface<MidRunSignal> {};

TEST_P(SignalMidRun, LeavesTheCursorAfterTheRunsText) {
  if (!TerminalSession::available()) GTEST_SKIP() << "no tmux";
  make_user_list(list_path(), 2000);
  const TerminalSession session(work.path(), held_run_script());
  ASSERT_TRUE(wait_until([&] { return session.has("held"); }));
  const pid_t pid = session.pid();
  ASSERT_NE(session.scroll_region(), "0 24\n") << "the run did not take the screen";
  std::vector<std::string> during = session.rows();
  while (!during.empty() && during.back().find_first_not_of(' ') == std::string::npos) {
    during.pop_back();
  }
  ASSERT_GE(during.size(), 3u) << session.screen();
  if (GetParam().output_stopped) {
    session.press("C-s");
    // The key reaches the terminal in its own time; the run goes on once it
    // has stopped the output.
    ASSERT_TRUE(wait_until([&] { return output_is_stopped(pid); }));
    std::ofstream(work.path() / "go");
    ASSERT_TRUE(
        wait_until([&] { return blocked_call(pid) == write_call || session.has("status"); }));
    ASSERT_FALSE(session.has("status")) << "the stopped output did not hold the run up";
  }

  kill(pid, GetParam().signal);
  ASSERT_TRUE(wait_until([&] { return session.has("status"); }));
  // The terminal shows what came before "ENDED" once it shows that.
  ASSERT_TRUE(wait_until([&] { return session.screen().find("ENDED") != std::string::npos; }))
      << session.screen();
  EXPECT_EQ(session.file("status"), std::to_string(GetParam().status) + "\n");
  EXPECT_EQ(session.file("after"), session.file("before"));
  EXPECT_EQ(session.scroll_region(), "0 24\n");
  EXPECT_TRUE(session.cursor().starts_with("1 ")) << session.cursor();
  // The rows above the progress line as they were; on the progress line
  // the shell writes after the percentage, where the console's cursor is.
  const std::vector<std::string> after = session.rows();
  EXPECT_TRUE(after[during.size() - 1].starts_with("Reading :")) << session.screen();
  during.pop_back();
  for (std::size_t row = 0; row < during.size(); ++row) {
    std::string shown = during[row];
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_TRUE(after[row].starts_with(shown)) << "row " << row + 1 << ":\n" << session.screen();
  }
  if (GetParam().signal == SIGTSTP) kill(pid, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalMidRun,
    testing::Values(MidRunSignal{"UserSignal", SIGUSR1, 128 + SIGUSR1},
                    MidRunSignal{"Abort", SIGABRT, 128 + SIGABRT},
                    MidRunSignal{"Stop", SIGTSTP, 128 + SIGTSTP},
                    MidRunSignal{"TerminationOfStoppedOutput", SIGTERM, 128 + SIGTERM, true}),
    [](const testing::TestParamInfo<MidRunSignal>& info) { return std::string(info.param.name); });

// The fault handlers in a child of the test: the report, the program's
// closing, the terminal given back and the exit status.
struct FaultCase {
  const char* name;
  std::function<void()> fault;
  const char* report;
  // What goes wrong in the closing after it wrote "closed": null for nothing.
  void (*in_the_closing)() = nullptr;
  friend void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }
};

class LowLevelFault : public testing::TestWithParam<FaultCase> {};

// The program's closing (which sends the console text still gathered and
// gives the screen back) comes before the report, so the report follows all
// that was written before the fault.
TEST_P(LowLevelFault, ClosesThenReportsAndEndsWith255) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_fds[1], 1);
    close(pipe_fds[0]);
    setsid();
    LinuxDos host({}, "");
    linux_host::SignalTermination termination;
    TerminableDos dos(host, termination);
    dos.take_over_state();
    void (*const in_the_closing)() = GetParam().in_the_closing;
    dos.set_termination_hook([in_the_closing] {
      if (write(1, "closed\r\n", 8) != 8) _exit(1);
      if (in_the_closing != nullptr) in_the_closing();
    });
    GetParam().fault();
    _exit(0);
  }
  close(pipe_fds[1]);
  std::string output;
  char buffer[256];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
    if (n < 0 && errno != EINTR) break;
  }
  close(pipe_fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_EQ(output, "closed\r\n" + std::string(GetParam().report));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LowLevelFault,
    testing::Values(FaultCase{"StackOverflow", [] { test::overflow_the_stack(1); },
                              "\r\nrun-time error R6000\r\n- stack overflow\r\n"},
                    FaultCase{"DivideTrap", [] { raise(SIGFPE); },
                              "\r\nrun-time error R6003\r\n- integer divide by 0\r\n"},
                    FaultCase{"IllegalInstruction", [] { raise(SIGILL); },
                              "\r\nrun-time error R6002\r\n- floating point not loaded\r\n"},
                    // A second fault in the closing, of the kind being
                    // handled, ends it, and the first fault's report still
                    // comes.
                    FaultCase{"FaultInTheClosing", [] { raise(SIGILL); },
                              "\r\nrun-time error R6002\r\n- floating point not loaded\r\n",
                              [] { __builtin_trap(); }},
                    // A closing that never ends (a lock the fault left held)
                    // is abandoned.
                    FaultCase{"ClosingThatHangs", [] { raise(SIGFPE); },
                              "\r\nrun-time error R6003\r\n- integer divide by 0\r\n",
                              [] {
                                for (;;) pause();
                              }}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar::e2e
