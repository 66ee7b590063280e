// What runs of the built program do with the host situations that an
// in-memory platform cannot show: closed standard descriptors, links, FIFOs
// and sockets, a listing that is the list itself, transfers that fail half
// way, another process writing the list, search-only and deep directories,
// and host errors outside the common ones.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "e2e/shell_run.h"
#include "fixtures/pseudo_terminal.h"
#include "fixtures/records.h"

namespace quillmar::e2e {
namespace {

namespace fs = std::filesystem;
namespace rec = test;
using test::PseudoTerminal;

// A list of `records` records, and the listing it gives.
std::string list(int records) {
  std::string bytes;
  for (int i = 0; i < records; ++i) bytes += rec::record("ANN", "S", "C", "Z");
  return bytes;
}

std::string listing(int records) {
  std::string text;
  for (int i = 1; i <= records; ++i) {
    text += rec::block(" " + std::to_string(i) + " ", "ANN", "S", "C", "Z");
  }
  return text;
}

// A board and a working directory, and the shell words that run the program
// on the board from the working directory.
class HostFiles : public testing::Test {
 protected:
  fs::path list_path() const { return board.path() / "USER.LST"; }
  fs::path report_path() const { return work.path() / "USERLIST.TXT"; }
  std::string run_line() const { return "exec \"$QUILLMAR\" '" + board.argument() + "'"; }
  ShellResult run(const std::string& redirections = "", const Environment& environment = {}) {
    return run_shell(work.path(), run_line() + " " + redirections, environment);
  }
  ShellResult run_with_shim(const Environment& environment) {
    Environment with_shim = environment;
    with_shim.emplace_back("LD_PRELOAD", QUILLMAR_FAULT_SHIM);
    return run("", with_shim);
  }

  // The shell words that run the program on `argument` as a user who may
  // not list every directory, as root may. That user may not reach the build
  // tree either: the program runs from a copy in the working directory.
  static std::string unprivileged_run_line(const std::string& argument) {
    const std::string as_user =
        geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
    return "cp \"$QUILLMAR\" ./quillmar && exec " + as_user + "./quillmar '" + argument + "'";
  }

  TemporaryDirectory board;
  TemporaryDirectory work;
};

std::string report_line(const std::string& text) {
  return "\r\n" + text + " in module QUILLMAR at address ";
}

// --- Closed standard descriptors ---

struct ClosedCase {
  const char* name;
  const char* redirections;
  friend void PrintTo(const ClosedCase& c, std::ostream* out) { *out << c.redirections; }
};

class ClosedStandardDescriptors : public HostFiles,
                                  public testing::WithParamInterface<ClosedCase> {};

// A file the run opens never takes the place of a closed standard
// descriptor, so console text never lands in the list or the listing.
// Enough records for the console text to go out during the run, while the
// files are open. The name walk holds a descriptor of its own for each
// directory on the way, so the list lies at several depths: in the working
// directory, one and two directories below it, and far off by a full path.
TEST_P(ClosedStandardDescriptors, ConsoleTextNeverReachesTheFiles) {
  for (const char* board_directory : {"", "B/", "B/C/", "far"}) {
    const bool far = std::string(board_directory) == "far";
    const fs::path directory = far ? board.path() : work.path() / board_directory;
    fs::create_directories(directory);
    write_file(directory / "USER.LST", list(2000));
    const std::string argument = far ? board.argument() : "./" + std::string(board_directory);
    const ShellResult result =
        run_shell(work.path(), "exec \"$QUILLMAR\" '" + argument + "' " + GetParam().redirections);
    EXPECT_EQ(result.exit_status, 0) << argument << result.output;
    EXPECT_TRUE(read_file(directory / "USER.LST") == list(2000))
        << argument << ": the list was written";
    EXPECT_TRUE(read_file(report_path()) == listing(2000))
        << argument << ": the listing is not the listing";
    fs::remove(report_path());
  }
}

INSTANTIATE_TEST_SUITE_P(Descriptors, ClosedStandardDescriptors,
                         testing::Values(ClosedCase{"Output", ">&-"}, ClosedCase{"Input", "<&-"},
                                         ClosedCase{"Error", "2>&-"},
                                         ClosedCase{"All", "<&- >&- 2>&-"},
                                         ClosedCase{"InputAndOutput", "<&- >&-"},
                                         ClosedCase{"OutputAndError", ">&- 2>&-"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostFiles, ClosedStandardOutputOnAFailureStillEndsWithTheStatus) {
  const ShellResult result =
      run_shell(work.path(), "exec \"$QUILLMAR\" '" + board.argument() + "MISSING/' >&- <&-");
  EXPECT_EQ(result.exit_status, 76) << result.output;
  EXPECT_FALSE(fs::exists(report_path()));
}

// --- The list that is only read ---

// The list is opened for reading and writing but only read: the host never
// sees it opened for writing, so watchers see no write and an overlay would
// copy nothing up.
TEST_F(HostFiles, AListThatIsOnlyReadIsNeverOpenedForWriting) {
  write_file(list_path(), list(3));
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(
      inotify_add_watch(watch, list_path().c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_MODIFY),
      0);
  const ShellResult result = run();
  EXPECT_EQ(result.exit_status, 0) << result.output;
  std::uint32_t seen = 0;
  alignas(inotify_event) char events[4096];
  for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;) {
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      seen |= event->mask;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  close(watch);
  EXPECT_EQ(seen & (IN_CLOSE_WRITE | IN_MODIFY), 0u) << "the list was opened for writing";
  EXPECT_NE(seen & IN_CLOSE_NOWRITE, 0u) << "the list was never read";
  EXPECT_EQ(read_file(report_path()), listing(3));
}

// DOS reads a write-protected disk: a list on a read-only mount converts,
// whatever its own mode says. Mounting needs root; the disk lives in a mount
// namespace of the run's own.
TEST_F(HostFiles, AListOnAReadOnlyDiskConverts) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  const fs::path disk = board.path() / "disk";
  fs::create_directories(disk);
  write_file(board.path() / "list", list(3));
  for (const char* mode : {"644", "444"}) {
    const std::string script =
        "unshare --mount --propagation private sh -c '"
        "mount -t tmpfs -o size=1m tmpfs \"$1\" || exit 99\n"
        "cp \"$2/list\" \"$1/USER.LST\" && chmod \"$3\" \"$1/USER.LST\" && "
        "mount -o remount,ro \"$1\" || exit 99\n"
        "exec \"$QUILLMAR\" \"$1/\"' - '" +
        disk.string() + "' '" + board.path().string() + "' " + mode;
    const ShellResult result = run_shell(work.path(), script);
    if (result.exit_status == 99) GTEST_SKIP() << "no tmpfs to mount: " << result.output;
    EXPECT_EQ(result.exit_status, 0) << mode << result.output;
    EXPECT_EQ(read_file(report_path()), listing(3)) << mode;
    fs::remove(report_path());
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool runs_without_proc = false;  // the sanitizer reads the process's maps there
#else
constexpr bool runs_without_proc = true;
#endif

// Without /proc the host cannot be asked whether the list could be written:
// the list is still only read, never taken for missing and made anew.
TEST_F(HostFiles, AListOnAHostWithoutProcIsOnlyRead) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  if (!runs_without_proc) GTEST_SKIP() << "the sanitizer needs /proc";
  write_file(list_path(), list(3));
  const ShellResult result = run_shell(work.path(),
                                       "unshare --mount --propagation private sh -c '"
                                       "mount -t tmpfs -o size=64k tmpfs /proc || exit 99\n"
                                       "exec \"$QUILLMAR\" \"$1\"' - '" +
                                           board.argument() + "'");
  if (result.exit_status == 99) GTEST_SKIP() << "no tmpfs to mount: " << result.output;
  EXPECT_EQ(result.exit_status, 0) << result.output;
  EXPECT_EQ(read_file(list_path()), list(3));
  EXPECT_EQ(read_file(report_path()), listing(3));
}

// --- The listing that is the list ---

TEST_F(HostFiles, ListingThatIsTheListIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    void (*link)(const fs::path& list, const fs::path& report);
  };
  const Case cases[] = {
      {"symbolic link", [](const fs::path& l, const fs::path& r) { fs::create_symlink(l, r); }},
      {"hard link", [](const fs::path& l, const fs::path& r) { fs::create_hard_link(l, r); }},
  };
  for (const Case& c : cases) {
    write_file(list_path(), list(3));
    c.link(list_path(), report_path());
    const ShellResult result = run();
    EXPECT_EQ(result.exit_status, 75) << c.name << result.output;
    EXPECT_NE(result.output.find(report_line("Path/File access error")), std::string::npos)
        << c.name;
    EXPECT_EQ(read_file(list_path()), list(3)) << c.name;
    fs::remove(report_path());
  }
}

// Console text never reaches the list or the listing: a run whose standard
// output or error is one of them is refused before anything is written to
// either, the banner included. Its report goes to standard output when
// that is neither; else to standard error, or nowhere when that is a file
// too (it may be the other one, which the run has not come to).
TEST_F(HostFiles, StandardOutputOrErrorThatIsAFileOfTheRunIsRefused) {
  struct Case {
    const char* redirections;  // %L the list, %R the listing
    bool report_shown;
  };
  const Case cases[] = {
      {">%R", true},   {">>%R", true},      {">>%L", true},       {"2>>%L", true},
      {"2>>%R", true}, {">%R 2>&1", false}, {">>%L 2>&1", false}, {">>%L 2>>%R", false},
  };
  for (const Case& c : cases) {
    write_file(list_path(), list(3));
    write_file(report_path(), "earlier");
    std::string redirections = c.redirections;
    for (const auto& [mark, path] :
         {std::pair{"%L", list_path()}, std::pair{"%R", report_path()}}) {
      if (const std::size_t at = redirections.find(mark); at != std::string::npos) {
        redirections.replace(at, 2, "'" + path.string() + "'");
      }
    }
    // The listing the shell's > makes empty stays so.
    const std::string report = redirections.starts_with(">'") ? "" : "earlier";
    const ShellResult result = run(redirections);
    EXPECT_EQ(result.exit_status, 75) << c.redirections << result.output;
    EXPECT_EQ(result.output.find(report_line("Path/File access error")) != std::string::npos,
              c.report_shown)
        << c.redirections << result.output;
    if (redirections.starts_with(">")) {
      EXPECT_EQ(result.output.find("Quillmar"), std::string::npos) << c.redirections;
    }
    EXPECT_EQ(read_file(list_path()), list(3)) << c.redirections;
    EXPECT_EQ(read_file(report_path()), report) << c.redirections;
  }
}

// A file is its device and its inode together: the list and the listing on
// two disks that give them the same inode number are two files. Mounting
// the disks needs root; they live in a mount namespace of the run's own.
TEST_F(HostFiles, FilesOfTheSameInodeNumberOnTwoDisksAreTwoFiles) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  const fs::path list_disk = board.path() / "list_disk";
  const fs::path listing_disk = board.path() / "listing_disk";
  fs::create_directories(list_disk);
  fs::create_directories(listing_disk);
  write_file(board.path() / "list", list(2));
  const std::string script =
      "unshare --mount --propagation private sh -c '"
      "mount -t tmpfs -o size=1m tmpfs \"$1\" && mount -t tmpfs -o size=1m tmpfs \"$2\" || exit "
      "99\n"
      "cp \"$3/list\" \"$1/USER.LST\" && cd \"$2\" && \"$QUILLMAR\" \"$1/\"\n"
      "status=$?\n"
      "stat -c %i \"$1/USER.LST\" USERLIST.TXT > \"$3/inodes\"\n"
      "cp USERLIST.TXT \"$3/listing\"\n"
      "exit $status' - '" +
      list_disk.string() + "' '" + listing_disk.string() + "' '" + board.path().string() + "'";
  const ShellResult result = run_shell(work.path(), script);
  if (result.exit_status == 99) GTEST_SKIP() << "no tmpfs to mount: " << result.output;
  const std::string inodes = read_file(board.path() / "inodes").value_or("");
  const std::size_t line_end = inodes.find('\n');
  ASSERT_NE(line_end, std::string::npos) << result.output;
  ASSERT_EQ(inodes.substr(0, line_end + 1), inodes.substr(line_end + 1)) << "not one inode number";
  EXPECT_EQ(result.exit_status, 0) << result.output;
  EXPECT_EQ(read_file(board.path() / "listing"), listing(2));
}

TEST_F(HostFiles, WorkingDirectoryNamedThroughALinkIsStillTheBoard) {
  // The list in the working directory, named through another path to it:
  // two names, two files, a whole listing.
  const fs::path alias = work.path() / "alias";
  fs::create_symlink(board.path(), alias);
  write_file(list_path(), list(2));
  const ShellResult result =
      run_shell(board.path(), "exec \"$QUILLMAR\" '" + alias.string() + "/'");
  EXPECT_EQ(result.exit_status, 0) << result.output;
  EXPECT_EQ(read_file(list_path()), list(2));
  EXPECT_EQ(read_file(board.path() / "USERLIST.TXT"), listing(2));
}

// --- Transfers that fail part way ---

struct TransferCase {
  const char* name;
  const char* call;
  int offset;  // where the file fails
  int host_error;
  int status;
  const char* report;
  std::size_t listing_bytes;  // what the listing holds afterwards
  friend void PrintTo(const TransferCase& c, std::ostream* out) { *out << c.name; }
};

class FailedTransfer : public HostFiles, public testing::WithParamInterface<TransferCase> {};

// Only the end of the list makes a short read, and only a full disk or the
// largest file allowed a short write: any other error, even after part of
// the transfer, is reported as itself.
TEST_P(FailedTransfer, IsReportedAsItsOwnError) {
  write_file(list_path(), list(5));
  const ShellResult result =
      run_with_shim({{"QUILLMAR_FAIL_TRANSFER", std::string(GetParam().call) + ":" +
                                                    std::to_string(GetParam().offset) + ":" +
                                                    std::to_string(GetParam().host_error)}});
  EXPECT_EQ(result.exit_status, GetParam().status) << result.output;
  EXPECT_NE(result.output.find(report_line(GetParam().report)), std::string::npos) << result.output;
  const std::string report = read_file(report_path()).value_or("");
  EXPECT_EQ(report, listing(5).substr(0, GetParam().listing_bytes));
  EXPECT_EQ(read_file(list_path()), list(5));
}

const std::size_t two_blocks = listing(2).size();

INSTANTIATE_TEST_SUITE_P(
    Transfers, FailedTransfer,
    testing::Values(
        // The third record fails after 1000 of its bytes: the two before it
        // are the listing.
        TransferCase{"ReadFailsAfterPartOfARecord", "pread", 5178, EIO, 57, "Device I/O error",
                     two_blocks},
        TransferCase{"ReadFailsAtTheStartOfARecord", "pread", 4178, EIO, 57, "Device I/O error",
                     two_blocks},
        TransferCase{"ReadOfDamagedData", "pread", 5178, EBADMSG, 57, "Device I/O error",
                     two_blocks},
        TransferCase{"WriteFailsAfterPartOfABlock", "pwrite", 700, EIO, 57, "Device I/O error",
                     700},
        TransferCase{"WriteToAReaderThatWent", "pwrite", 700, EPIPE, 25, "Device fault", 700},
        TransferCase{"WriteFillsTheDisk", "pwrite", 700, ENOSPC, 61, "Disk full", 700},
        TransferCase{"WriteReachesTheQuota", "pwrite", 700, EDQUOT, 61, "Disk full", 700},
        TransferCase{"WriteReachesTheLargestFile", "pwrite", 700, EFBIG, 61, "Disk full", 700}),
    [](const auto& info) { return std::string(info.param.name); });

// A termination that a file system answers by cutting a write short (EINTR,
// as FUSE or a network disk does) still lets every block made so far reach
// the listing: the write is made again, and the closing writes the rest.
TEST_F(HostFiles, ATerminationDuringAWriteKeepsEveryBlockMadeSoFar) {
  struct Case {
    int records;
    int blocks_kept;  // the blocks made when the termination is acted on
  };
  // One record: the only write is the closing's, at the end of the run. Five:
  // the first 512 bytes go out during the third block, and the run ends at
  // its next call after it.
  ASSERT_LT(listing(2).size(), 512u);
  ASSERT_GT(listing(3).size(), 512u);
  for (const Case c : {Case{1, 1}, Case{5, 3}}) {
    write_file(list_path(), list(c.records));
    write_file(report_path(), std::string(8000, 'x'));
    const ShellResult result = run_with_shim({{"QUILLMAR_TERMINATE_IN", "pwrite:0"}});
    EXPECT_EQ(result.exit_status, 128 + SIGTERM) << c.records << result.output;
    EXPECT_EQ(read_file(report_path()), listing(c.blocks_kept)) << c.records;
    EXPECT_EQ(read_file(list_path()), list(c.records)) << c.records;
  }
}

// --- The list changing under the run ---

struct ChangeCase {
  const char* name;
  bool list_exists;   // an empty list is there before the run
  const char* shim;   // the shim's setting
  const char* value;  // "%s" stands for the list's path
  bool list_remains_empty;
  friend void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }
};

class ListChangedByAnotherWriter : public HostFiles,
                                   public testing::WithParamInterface<ChangeCase> {};

// The empty list is deleted only while its name still leads to the very file
// that was measured and that file is still empty; otherwise the deletion is
// refused and nothing is deleted.
TEST_P(ListChangedByAnotherWriter, IsNeverDeleted) {
  if (GetParam().list_exists) write_file(list_path(), "");
  std::string value = GetParam().value;
  value.replace(value.find("%s"), 2, list_path().string());
  const ShellResult result = run_with_shim({{GetParam().shim, value}});
  EXPECT_EQ(result.exit_status, 75) << result.output;
  EXPECT_NE(result.output.find(report_line("Path/File access error")), std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("zero bytes"), std::string::npos);
  EXPECT_EQ(read_file(list_path()), GetParam().list_remains_empty ? "" : "board");
  EXPECT_FALSE(fs::exists(report_path()));
}

INSTANTIATE_TEST_SUITE_P(Writers, ListChangedByAnotherWriter,
                         testing::Values(ChangeCase{"WrittenAfterTheMeasure", true,
                                                    "QUILLMAR_AFTER_CLOSE", "%s:1:append", false},
                                         ChangeCase{"ReplacedAfterTheMeasure", true,
                                                    "QUILLMAR_AFTER_CLOSE", "%s:1:replace", true},
                                         ChangeCase{"CreatedAndWrittenAfterTheMeasure", false,
                                                    "QUILLMAR_AFTER_CLOSE", "%s:2:append", false},
                                         ChangeCase{"CreatedByAnotherAfterItWasNotFound", false,
                                                    "QUILLMAR_BEFORE_CREATE", "%s", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostFiles, UntouchedEmptyListIsStillDeleted) {
  write_file(list_path(), "");
  const ShellResult result = run_with_shim({});
  EXPECT_EQ(result.exit_status, 2) << result.output;
  EXPECT_NE(result.output.find("USER.LST zero bytes\r\n"), std::string::npos) << result.output;
  EXPECT_FALSE(fs::exists(fs::symlink_status(list_path())));
}

// --- Links ---

TEST_F(HostFiles, DanglingLinksAreNeverFollowedToCreateAFile) {
  const fs::path target = work.path() / "elsewhere";
  struct Case {
    const char* name;
    fs::path link;
  };
  for (const Case& c : {Case{"listing", report_path()}, Case{"list", list_path()}}) {
    if (c.link != list_path()) write_file(list_path(), list(1));
    fs::create_symlink(target, c.link);
    const ShellResult result = run();
    EXPECT_EQ(result.exit_status, 75) << c.name << result.output;
    EXPECT_NE(result.output.find(report_line("Path/File access error")), std::string::npos)
        << c.name;
    EXPECT_FALSE(fs::exists(target)) << c.name;
    EXPECT_TRUE(fs::is_symlink(c.link)) << c.name;
    fs::remove(c.link);
    fs::remove(list_path());
  }
}

// A link to nothing under another spelling names nothing: the program's own
// file gets an entry of its own beside it, and nothing is made where it points.
TEST_F(HostFiles, DanglingLinksInAnotherSpellingNameNothing) {
  const fs::path target = work.path() / "elsewhere";
  fs::create_symlink(target, board.path() / "user.lst");
  ShellResult result = run();
  EXPECT_EQ(result.exit_status, 2) << result.output;
  EXPECT_NE(result.output.find("USER.LST zero bytes\r\n"), std::string::npos) << result.output;
  EXPECT_FALSE(fs::exists(fs::symlink_status(list_path())));

  write_file(list_path(), list(1));
  fs::create_symlink(target, work.path() / "userlist.txt");
  result = run();
  EXPECT_EQ(result.exit_status, 0) << result.output;
  EXPECT_EQ(read_file(report_path()), listing(1));

  EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
  EXPECT_TRUE(fs::is_symlink(board.path() / "user.lst"));
  EXPECT_TRUE(fs::is_symlink(work.path() / "userlist.txt"));
}

TEST_F(HostFiles, LinkLoopIsAnEntryThatCannotBeOpened) {
  fs::create_symlink(board.path() / "LOOP", list_path());
  fs::create_symlink(list_path(), board.path() / "LOOP");
  const ShellResult result = run();
  EXPECT_EQ(result.exit_status, 75) << result.output;
  EXPECT_TRUE(fs::is_symlink(list_path()));
}

TEST_F(HostFiles, LinksToRegularFilesAreFollowed) {
  const fs::path real_list = board.path() / "REAL.LST";
  const fs::path real_report = board.path() / "REPORT.TXT";
  write_file(real_list, list(2));
  write_file(real_report, "earlier");
  fs::create_symlink(real_list, list_path());
  fs::create_symlink(real_report, report_path());
  const ShellResult result = run();
  EXPECT_EQ(result.exit_status, 0) << result.output;
  EXPECT_EQ(read_file(real_report), listing(2));
  EXPECT_TRUE(fs::is_symlink(report_path()));
}

// --- FIFOs, sockets and devices ---

void make_socket(const fs::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

// A FIFO or a socket is neither read, written, cut nor deleted, and no open
// waits for a partner: the run ends at once with the refusal.
TEST_F(HostFiles, FifosAndSocketsAreRefusedWithoutWaiting) {
  struct Case {
    const char* name;
    bool fifo;
    bool as_list;
    int status;
    const char* report;
  };
  const Case cases[] = {
      {"FIFO as the listing", true, false, 75, "Path/File access error"},
      {"FIFO as the list", true, true, 75, "Path/File access error"},
      {"socket as the listing", false, false, 68, "Device unavailable"},
      {"socket as the list", false, true, 68, "Device unavailable"},
  };
  for (const Case& c : cases) {
    const fs::path path = c.as_list ? list_path() : report_path();
    if (!c.as_list) write_file(list_path(), list(1));
    if (c.fifo) {
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    } else {
      make_socket(path);
    }
    // A run held up in an open is killed, so the case fails instead of
    // hanging the suite.
    const ShellResult result =
        run_shell(work.path(), "timeout -s KILL 120 \"$QUILLMAR\" '" + board.argument() + "'");
    EXPECT_EQ(result.exit_status, c.status) << c.name << result.output;
    EXPECT_NE(result.output.find(report_line(c.report)), std::string::npos) << c.name;
    struct stat status {};
    ASSERT_EQ(lstat(path.c_str(), &status), 0) << c.name;
    EXPECT_EQ(S_ISFIFO(status.st_mode), c.fifo) << c.name;
    if (!c.as_list) {
      EXPECT_EQ(read_file(list_path()), list(1)) << c.name;
    }
    fs::remove(path);
    fs::remove(list_path());
  }
}

// The search finds only files: an empty list that is a device is opened and
// measured, but no file of its name is found to delete, and the link stays.
TEST_F(HostFiles, AnEmptyListThatIsADeviceIsNeverDeleted) {
  fs::create_symlink("/dev/null", list_path());
  const ShellResult result = run();
  EXPECT_EQ(result.exit_status, 53) << result.output;
  EXPECT_NE(result.output.find(report_line("File not found")), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("zero bytes"), std::string::npos);
  EXPECT_TRUE(fs::is_symlink(list_path()));
}

// A terminal has no length to cut: the listing's first write-out goes to it
// whole, with no refusal of the cut before it.
TEST_F(HostFiles, AListingThatIsATerminalGetsTheWholeListing) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.valid());
  termios raw = terminal.settings();
  cfmakeraw(&raw);
  ASSERT_EQ(tcsetattr(terminal.slave(), TCSANOW, &raw), 0);
  write_file(list_path(), list(1));
  fs::create_symlink(ptsname(terminal.master()), report_path());
  const ShellResult result = run();
  EXPECT_EQ(result.output.find(report_line("Path/File access error")), std::string::npos)
      << result.output;
  EXPECT_EQ(terminal.read(listing(1).size()), listing(1)) << result.output;
  EXPECT_EQ(read_file(list_path()), list(1));
}

TEST_F(HostFiles, ListingOnAFullDeviceIsAFullDisk) {
  write_file(list_path(), list(1));
  fs::create_symlink("/dev/full", report_path());
  const ShellResult result = run();
  EXPECT_EQ(result.exit_status, 61) << result.output;
  EXPECT_NE(result.output.find(report_line("Disk full")), std::string::npos) << result.output;
}

// --- Directories ---

TEST_F(HostFiles, DeepWorkingDirectoryHoldsTheListing) {
  fs::path deep = work.path();
  while (deep.string().size() < 200) deep /= "abcdefgh";
  fs::create_directories(deep);
  write_file(list_path(), list(1));
  const ShellResult result = run_shell(deep, run_line());
  EXPECT_EQ(result.exit_status, 0) << result.output;
  EXPECT_EQ(read_file(deep / "USERLIST.TXT"), listing(1));
}

// A directory its user may search but not list (mode 711) still leads to a
// list named in upper case for an entry in lower case, as operators type it.
TEST_F(HostFiles, SearchOnlyDirectoriesLeadToTheList) {
  const fs::path gfiles = board.path() / "gfiles";
  fs::create_directories(gfiles);
  write_file(gfiles / "user.lst", list(2));
  ASSERT_EQ(chmod(board.path().c_str(), 0711), 0);
  ASSERT_EQ(chmod(gfiles.c_str(), 0711), 0);
  ASSERT_EQ(chmod((gfiles / "user.lst").c_str(), 0644), 0);
  ASSERT_EQ(chmod(work.path().c_str(), 0777), 0);
  const ShellResult result =
      run_shell(work.path(), unprivileged_run_line(board.argument() + "GFILES/"));
  EXPECT_EQ(result.exit_status, 0) << result.output;
  EXPECT_EQ(read_file(report_path()), listing(2));
}

// The current directory leads back to the working directory also where its
// DOS name cannot be followed from the root: below a search-only directory,
// whose entries in mixed case no look-up can find, and after a directory on
// the way was renamed.
TEST_F(HostFiles, WorkingDirectoryBelowASearchOnlyDirectoryHoldsTheListing) {
  const fs::path gfiles = board.path() / "GFiles";
  fs::create_directories(gfiles);
  write_file(work.path() / "USER.LST", list(2));
  ASSERT_EQ(chmod(board.path().c_str(), 0711), 0);
  ASSERT_EQ(chmod(gfiles.c_str(), 0777), 0);
  ASSERT_EQ(chmod(work.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod((work.path() / "USER.LST").c_str(), 0644), 0);
  const ShellResult result = run_shell(gfiles, unprivileged_run_line(work.argument()));
  EXPECT_EQ(result.exit_status, 0) << result.output;
  EXPECT_EQ(read_file(gfiles / "USERLIST.TXT"), listing(2));
}

TEST_F(HostFiles, WorkingDirectoryRenamedOnTheWayHoldsTheListing) {
  const fs::path old_way = work.path() / "Old";
  fs::create_directories(old_way / "Work");
  write_file(list_path(), list(2));
  // The shell learns its working directory too: only the program gets the shim.
  const ShellResult result =
      run_shell(old_way / "Work", "exec env LD_PRELOAD=\"$QUILLMAR_SHIM\" QUILLMAR_AFTER_GETCWD='" +
                                      old_way.string() + ":" + (work.path() / "New").string() +
                                      "' \"$QUILLMAR\" '" + board.argument() + "'");
  EXPECT_EQ(result.exit_status, 0) << result.output;
  EXPECT_EQ(read_file(work.path() / "New" / "Work" / "USERLIST.TXT"), listing(2));
}

// --- Host errors on the way to the listing ---

struct HostErrorCase {
  const char* name;
  int host_error;
  int status;
  const char* report;
  friend void PrintTo(const HostErrorCase& c, std::ostream* out) { *out << c.name; }
};

class HostErrorOfTheListingsCreate : public HostFiles,
                                     public testing::WithParamInterface<HostErrorCase> {};

// What the device table of docs/failures.md promises for a host error on
// the open that creates the listing.
TEST_P(HostErrorOfTheListingsCreate, EndsWithItsReport) {
  write_file(list_path(), list(1));
  const ShellResult result = run_with_shim(
      {{"QUILLMAR_FAIL_OPEN", "USERLIST.TXT:" + std::to_string(GetParam().host_error)}});
  EXPECT_EQ(result.exit_status, GetParam().status) << result.output;
  EXPECT_NE(result.output.find(report_line(GetParam().report)), std::string::npos) << result.output;
  EXPECT_EQ(read_file(list_path()), list(1));
}

INSTANTIATE_TEST_SUITE_P(
    HostErrors, HostErrorOfTheListingsCreate,
    testing::Values(HostErrorCase{"OutOfMemory", ENOMEM, 7, "Out of memory"},
                    HostErrorCase{"RemoteIo", EREMOTEIO, 57, "Device I/O error"},
                    HostErrorCase{"LinkSevered", ENOLINK, 57, "Device I/O error"},
                    HostErrorCase{"CommunicationError", ECOMM, 57, "Device I/O error"},
                    HostErrorCase{"NotConnected", ENOTCONN, 57, "Device I/O error"},
                    HostErrorCase{"Io", EIO, 57, "Device I/O error"},
                    HostErrorCase{"Stale", ESTALE, 57, "Device I/O error"},
                    HostErrorCase{"BadMessage", EBADMSG, 57, "Device I/O error"},
                    HostErrorCase{"Unclean", EUCLEAN, 57, "Device I/O error"},
                    HostErrorCase{"NoSuchDevice", ENXIO, 68, "Device unavailable"},
                    HostErrorCase{"NoDevice", ENODEV, 68, "Device unavailable"},
                    HostErrorCase{"ReadOnlyFileSystem", EROFS, 70, "Permission denied"},
                    HostErrorCase{"NoMedium", ENOMEDIUM, 71, "Disk not ready"},
                    HostErrorCase{"TimedOut", ETIMEDOUT, 71, "Disk not ready"},
                    HostErrorCase{"WrongMedium", EMEDIUMTYPE, 72, "Disk-media error"},
                    HostErrorCase{"LinkLoop", ELOOP, 75, "Path/File access error"},
                    HostErrorCase{"DirectoryFull", ENOSPC, 67, "Too many files"},
                    HostErrorCase{"QuotaReached", EDQUOT, 67, "Too many files"},
                    HostErrorCase{"Busy", ETXTBSY, 75, "Path/File access error"},
                    HostErrorCase{"Refused", EACCES, 75, "Path/File access error"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar::e2e
