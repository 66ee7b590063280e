// Runs of quillmar.exe that only the Windows tests can make: on a disk that
// fills up, and with command lines as cmd passes them on, typed.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/records.h"
#include "platform/names/dos_name.h"
#include "platform/windows/wide_text.h"
#include "windows/child_process.h"
#include "windows/small_disk.h"
#include "windows/windows_directory.h"

namespace quillmar::test {
namespace {

// Converts the list in `board` with `working` as the current directory.
std::string convert(const WindowsDirectory& board, const std::filesystem::path& working,
                    unsigned long& status) {
  ChildProcess run(sibling_program(L"" QUILLMAR_PROGRAM), {board.path().wstring() + L"\\"},
                   working);
  std::string output;
  status = run.finish(output);
  return output;
}

struct Finished {
  unsigned long status = 0;
  std::string output;
};

// A run with `tail` typed after the program's name, in `working`.
Finished run_typed(const std::wstring& tail, const std::filesystem::path& working) {
  ChildProcess run(sibling_program(L"" QUILLMAR_PROGRAM), TypedTail::of(tail), working);
  Finished finished;
  finished.status = run.finish(finished.output);
  return finished;
}

// The same with standard error to a file of its own, as a log takes it.
Finished run_logged(const std::wstring& tail, const std::filesystem::path& working,
                    std::string& standard_error) {
  const std::filesystem::path log = working / L"..\\quillmar-error.log";
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Finished finished;
  {
    const windows::OwnedHandle file(::CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                                  &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                                  nullptr));
    ChildProcess run(sibling_program(L"" QUILLMAR_PROGRAM), TypedTail::of(tail), working,
                     file.get());
    finished.status = run.finish(finished.output);
  }
  std::ifstream in(log, std::ios::binary);
  standard_error.assign(std::istreambuf_iterator<char>(in), {});
  in.close();
  std::filesystem::remove(log);
  return finished;
}

std::vector<std::wstring> entries_of(const std::filesystem::path& directory) {
  std::vector<std::wstring> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().wstring());
  }
  return names;
}

// The board's directory as typed, in every way cmd users write one with a
// space: between the quotes cmd's completion puts around it, with the
// backslash before the closing one, with quotes around one part or around
// all but the last backslash.
TEST(TypedCommandLine, ReachesTheBoardHoweverItIsQuoted) {
  WindowsDirectory root;
  root.make_directory("My BBS");
  root.make_file("My BBS\\USER.LST", record("ANN", "S", "C", "Z"));
  const std::wstring at = root.path().wstring();
  for (const std::wstring& tail : {L" \"" + at + L"\\My BBS\\\"", L" " + at + L"\\\"My BBS\"\\",
                                   L" \"" + at + L"\\My BBS\"\\"}) {
    WindowsDirectory working;
    const Finished run = run_typed(tail, working.path());
    EXPECT_EQ(run.status, 0u) << run.output;
    EXPECT_EQ(working.read_file("USERLIST.TXT"), block(" 1 ", "ANN", "S", "C", "Z")) << run.output;
  }
}

// Windows takes a device's name (CON) only for the last part of a path: a
// directory of that name in the middle is reached like any other.
TEST(TypedCommandLine, DirectoryNamedLikeADeviceIsReached) {
  WindowsDirectory root;
  // Made and removed by the form of the names that knows no devices.
  const std::wstring device = L"\\\\?\\" + root.path().wstring() + L"\\con";
  ASSERT_TRUE(::CreateDirectoryW(device.c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW((device + L"\\BBS").c_str(), nullptr));
  const std::wstring list = device + L"\\BBS\\USER.LST";
  std::ofstream(std::filesystem::path(list), std::ios::binary) << record("ANN", "S", "C", "Z");
  WindowsDirectory working;
  const Finished run = run_typed(L" " + root.path().wstring() + L"\\con\\BBS\\", working.path());
  EXPECT_EQ(run.status, 0u) << run.output;
  EXPECT_EQ(working.read_file("USERLIST.TXT"), block(" 1 ", "ANN", "S", "C", "Z")) << run.output;
  ::DeleteFileW(list.c_str());
  ::RemoveDirectoryW((device + L"\\BBS").c_str());
  ::RemoveDirectoryW(device.c_str());
}

// A trailing space stays in the prefix, inside the quotes or after them:
// " USER.LST" is created, found again under that name, and removed.
TEST(TypedCommandLine, TrailingSpaceNamesAFileThatIsRemovedAgain) {
  WindowsDirectory board;
  board.make_file("USER.LST", record("ANN", "S", "C", "Z"));
  const std::wstring at = board.path().wstring();
  const std::string prefix = upper_case(windows::cp437_from_wide(at)) + "\\ ";
  for (const std::wstring& tail : {L" \"" + at + L"\\ \"", L" \"" + at + L"\\\" "}) {
    WindowsDirectory working;
    const Finished run = run_typed(tail, working.path());
    EXPECT_EQ(run.status, 2u) << run.output;
    EXPECT_EQ(run.output, banner_stream() + prefix + "USER.LST zero bytes\r\n");
    EXPECT_EQ(entries_of(board.path()), std::vector<std::wstring>{L"USER.LST"});
    EXPECT_FALSE(working.read_file("USERLIST.TXT"));
  }
}

// The help and the version, each as the whole argument, create nothing.
TEST(TypedCommandLine, OptionsPrintTheirTextAndCreateNothing) {
  const std::string help = banner_stream() +
                           "syntax: QUILLMAR <drive:\\pathtouserlst>\r\n"
                           "i.e   : QUILLMAR C:\\Bbs\\Gfiles\\\r\n"
                           "Include Trailing \"\\\" Backslash\r\n"
                           "Output: USERLIST.TXT (overwritten)\r\n"
                           "See the manual page: man quillmar\r\n";
  const std::string version =
      "Quillmar 1.01-\xE1"
      "eta Corvessa 2.7 User Name/Address\r\n"
      "Z.Orvo  13 Mar 1995  Supplemental Release (a)\r\n";
  struct Case {
    const wchar_t* tail;
    const std::string& output;
  };
  for (const Case& c : {Case{L" --help", help}, Case{L" -h", help}, Case{L" -?", help},
                        Case{L" /?", help}, Case{L" --version", version}}) {
    WindowsDirectory working;
    const Finished run = run_typed(c.tail, working.path());
    EXPECT_EQ(run.status, 0u) << run.output;
    EXPECT_EQ(run.output, c.output);
    EXPECT_TRUE(entries_of(working.path()).empty());
  }
}

// Standard error apart from the console gets the host's path and its
// system message after the report, and after the zero-bytes line.
TEST(TypedCommandLine, StandardErrorGetsTheHostsPathAndReason) {
  WindowsDirectory board;
  const std::string at = windows::cp437_from_wide(board.path().wstring());
  WindowsDirectory working;
  std::string error;
  const Finished missing =
      run_logged(L" " + board.path().wstring() + L"\\NODIR\\", working.path(), error);
  EXPECT_EQ(missing.status, 76u) << missing.output;
  const std::string start = "quillmar: " + at + "\\NODIR\\USER.LST: ";
  const std::string end = " (76 Path not found)\r\n";
  EXPECT_TRUE(error.starts_with(start)) << error;
  EXPECT_TRUE(error.ends_with(end)) << error;
  EXPECT_GT(error.size(), start.size() + end.size()) << "no reason: " << error;

  const Finished empty = run_logged(L" " + board.path().wstring() + L"\\", working.path(), error);
  EXPECT_EQ(empty.status, 2u) << empty.output;
  EXPECT_EQ(error, "quillmar: " + at + "\\USER.LST: no such file, nothing listed\r\n");
}

// A standard error that is the listing is refused before anything is
// written to it: the report goes to standard output, and no line for the log
// lands in the listing.
TEST(TypedCommandLine, StandardErrorThatIsTheListingIsRefused) {
  WindowsDirectory board;
  WindowsDirectory working;
  const std::filesystem::path listing = working.path() / L"USERLIST.TXT";
  board.make_file("USER.LST", record("ANN", "S", "C", "Z"));
  working.make_file("USERLIST.TXT", "earlier");
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Finished finished;
  {
    const windows::OwnedHandle file(::CreateFileW(
        listing.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        &inherited, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ChildProcess run(sibling_program(L"" QUILLMAR_PROGRAM),
                     TypedTail::of(L" " + board.path().wstring() + L"\\"), working.path(),
                     file.get());
    finished.status = run.finish(finished.output);
  }
  EXPECT_EQ(finished.status, 75u) << finished.output;
  EXPECT_NE(finished.output.find("\r\nPath/File access error in module QUILLMAR"),
            std::string::npos)
      << finished.output;
  std::ifstream in(listing, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier");
}

// A long name typed beside another of the same DOS form, absolute or
// relative: the run reads the list of the directory typed, or deletes it
// when it is empty, and leaves the other's alone; the console shows the
// prefix as typed.
TEST(TypedCommandLine, LongNameReachesItsDirectoryBesideOneOfItsDosForm) {
  for (const bool empty : {false, true}) {
    for (const bool relative : {false, true}) {
      SCOPED_TRACE(std::string(empty ? "empty" : "converted") + (relative ? " relative" : ""));
      WindowsDirectory root;
      root.make_directory("BBS Files 2023");
      root.make_directory("BBS Files 2024");
      root.make_directory("work");
      const std::string older = empty ? "" : record("OLDER", "O", "O", "O");
      root.make_file("BBS Files 2023\\USER.LST", older);
      root.make_file("BBS Files 2024\\USER.LST", empty ? "" : record("NEWER", "N", "N", "N"));
      const std::wstring typed =
          relative ? L"..\\BBS Files 2024\\" : root.path().wstring() + L"\\BBS Files 2024\\";
      const Finished run = run_typed(L" \"" + typed + L"\"", root.host("work"));
      EXPECT_EQ(run.status, empty ? 2u : 0u) << run.output;
      EXPECT_EQ(root.read_file("BBS Files 2023\\USER.LST"), older);
      if (empty) {
        const std::string shown =
            upper_case(windows::cp437_from_wide(typed)) + "USER.LST zero bytes\r\n";
        EXPECT_TRUE(run.output.ends_with(shown)) << run.output;
        EXPECT_FALSE(root.read_file("BBS Files 2024\\USER.LST").has_value());
        EXPECT_FALSE(root.read_file("work\\USERLIST.TXT").has_value());
      } else {
        EXPECT_EQ(root.read_file("work\\USERLIST.TXT"), block(" 1 ", "NEWER", "N", "N", "N"))
            << run.output;
      }
    }
  }
}

TEST(FullDiskRun, KeepsTheBlocksThatReachedIt) {
  const std::filesystem::path disk = small_disk("program");
  if (disk.empty()) GTEST_SKIP() << "no small disk (mounting one needs root)";
  WindowsDirectory board;
  std::string list;
  for (int i = 0; i < 600; ++i) list += record("ANN " + std::to_string(i), "S", "C", "Z");
  board.make_file("USER.LST", list);
  WindowsDirectory elsewhere;
  unsigned long status = 0;
  convert(board, elsewhere.path(), status);
  ASSERT_EQ(status, 0u);
  const std::string listing = elsewhere.read_file("USERLIST.TXT").value_or("");
  ASSERT_GT(listing.size(), 100u * 1024);

  const std::string output = convert(board, disk, status);
  EXPECT_EQ(status, 61u);
  EXPECT_NE(output.find("\r\nDisk full in module QUILLMAR at address "), std::string::npos)
      << output;
  std::ifstream in(disk / "USERLIST.TXT", std::ios::binary);
  const std::string kept(std::istreambuf_iterator<char>(in), {});
  EXPECT_GT(kept.size(), 0u);
  EXPECT_EQ(kept.size() % 512, 0u);
  EXPECT_EQ(kept, listing.substr(0, kept.size()));
}

}  // namespace
}  // namespace quillmar::test
