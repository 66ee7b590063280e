// End-to-end runs through host directories whose names are long, mixed in
// case or odd, named as host paths or as DOS paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "fixtures/records.h"

namespace quillmar::e2e {
namespace {

namespace rec = test;

// Only the bytes a to z change, so separators, dots and digits keep their place: "/Mixed.Case/"
// becomes "/MIXED.CASE/".
std::string upper_cased(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The host path as a DOS path: drive C:, backslashes.
std::string dos_path(const std::filesystem::path& host) {
  // The host path has to be absolute, since its leading slash becomes the root of the drive:
  // "/tmp/x" turns into "C:\tmp\x".
  std::string path = "C:" + host.string();
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

class FileNames : public testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with both directories
  // present and empty. The members are initialised before this body runs, so root is ready for
  // board() and work().
  FileNames() {
    std::filesystem::create_directories(board());
    std::filesystem::create_directories(work());
  }

  std::filesystem::path board() const { return root.path() / "longdirectory" / "Mixed.Case"; }
  std::filesystem::path work() const { return root.path() / "working directory.with.dots"; }

  // A converted list of one record leaves this listing in the working directory.
  void expect_converted(const ProgramResult& result, const std::filesystem::path& work_directory) {
    EXPECT_EQ(result.exit_status, 0) << result.output;
    EXPECT_EQ(result.output, rec::banner_stream() + "Reading :      - 100% 1 \r\n");
    EXPECT_EQ(read_file(work_directory / "USERLIST.TXT"), rec::block(" 1 ", "ANN", "S", "C", "Z"));
  }

  TemporaryDirectory root;
  const std::string list = rec::record("ANN", "S", "C", "Z");
};

TEST_F(FileNames, HostPathAsItStandsReachesLongAndMixedCaseDirectories) {
  write_file(board() / "USER.LST", list);
  // The program puts the file name straight after the prefix, and string() gives no trailing
  // separator here, so the slash is added by hand. Without it the name would run on as
  // "Mixed.CaseUSER.LST".
  expect_converted(run_program(work(), {board().string() + "/"}), work());
  EXPECT_EQ(read_file(board() / "USER.LST"), list);
}

TEST_F(FileNames, DosPathWithBackslashesReachesTheSameDirectory) {
  write_file(board() / "user.lst", list);  // found whatever its case
  expect_converted(run_program(work(), {dos_path(board()) + "\\"}), work());
}

TEST_F(FileNames, DotPartsAreFollowed) {
  write_file(board() / "USER.LST", list);
  // operator/ joins the parts without normalising them, so the "." and ".." reach the program as
  // written.
  const std::string prefix =
      (root.path() / "longdirectory" / "." / ".." / "longdirectory" / "Mixed.Case").string() + "/";
  expect_converted(run_program(work(), {prefix}), work());
}

TEST_F(FileNames, RelativePrefixStartsInAWorkingDirectoryWithAnOddName) {
  const std::filesystem::path odd = root.path() / "odd.dir.name";
  std::filesystem::create_directories(odd / "Sub.Directory");
  write_file(odd / "Sub.Directory" / "USER.LST", list);
  // The prefix has no drive or root, so it is resolved against odd, which is also where the
  // listing must appear.
  expect_converted(run_program(odd, {"Sub.Directory\\"}), odd);
}

TEST_F(FileNames, ZeroLengthMessageShowsThePrefixUpperCased) {
  write_file(board() / "user.lst", "");
  write_file(work() / "USERLIST.TXT", "earlier");
  const std::string prefix = board().string() + "/";
  const ProgramResult result = run_program(work(), {prefix});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.output, rec::banner_stream() + upper_cased(prefix) + "USER.LST zero bytes\r\n");
  // The empty list is gone after the run, while the listing from before stays as it was.
  EXPECT_TRUE(std::filesystem::is_empty(board()));
  EXPECT_EQ(read_file(work() / "USERLIST.TXT"), "earlier");
}

TEST_F(FileNames, TrailingSpaceNamesAFileOfItsOwn) {
  write_file(board() / "USER.LST", list);
  // The space follows the last backslash, so it becomes the first character of the file name
  // rather than part of the directory.
  const std::string prefix = dos_path(board()) + "\\ ";
  const ProgramResult result = run_program(work(), {prefix});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.output, rec::banner_stream() + upper_cased(prefix) + "USER.LST zero bytes\r\n");
  // " USER.LST" was created, found empty and removed; USER.LST is untouched.
  std::vector<std::string> left;
  // Iteration order is unspecified, but with a single name expected no sorting is needed.
  for (const auto& entry : std::filesystem::directory_iterator(board())) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"USER.LST"});
  EXPECT_EQ(read_file(board() / "USER.LST"), list);
}

TEST_F(FileNames, ExactSpellingWinsOverOtherCases) {
  // The two names are separate files only where the host file system is case-sensitive. Picking
  // the empty one would end in exit status 2, as in the zero-length test, instead of a listing.
  write_file(board() / "user.lst", "");
  write_file(board() / "USER.LST", list);
  expect_converted(run_program(work(), {board().string() + "/"}), work());
  EXPECT_EQ(read_file(board() / "user.lst"), "");
}

}  // namespace
}  // namespace quillmar::e2e
