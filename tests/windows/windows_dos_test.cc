// What the Windows platform adds to the contract: real drives, sharing and
// locks held by another process, device names and short names.
#include "platform/windows/windows_dos.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/windows/wide_text.h"
#include "windows/child_process.h"
#include "windows/small_disk.h"
#include "windows/windows_directory.h"

namespace quillmar::test {
namespace {

// A second process that holds a file (hold_file.cc) until it goes.
class HeldFile {
 public:
  // Returns once the helper has started, which may be before it has the file open, so a test must
  // wait for held() before it relies on the hold. The first argument is the helper's mode, "open"
  // or "share".
  HeldFile(const std::wstring& how, const std::filesystem::path& file)
      : holder_(sibling_program(L"" QUILLMAR_HOLD_FILE), {how, file.wstring()}) {}

  // True once the helper says it holds the file.
  bool held() { return holder_.read(4) == "held"; }

 private:
  // Its destructor ends the helper's input, which makes the helper let go of the file, and waits
  // for it. A holder local to a test is therefore gone before the fixture removes the directory.
  ChildProcess holder_;
};

class WindowsDosTest : public ::testing::Test {
 protected:
  // Declared first and so destroyed last: the tree is removed after dos_ is gone.
  WindowsDirectory directory_;
  windows::WindowsDos dos_{Bytes{}};
};

TEST_F(WindowsDosTest, FileHeldWithoutSharingIsASharingViolation) {
  directory_.make_file("USER.LST", "records");
  HeldFile holder(L"open", directory_.host("USER.LST"));
  ASSERT_TRUE(holder.held());
  for (const Access access : {Access::read_only, Access::read_write}) {
    // The call answers with the general refusal and extended_error tells the real cause, so it is
    // asked straight after each failing call.
    EXPECT_EQ(dos_.open(directory_.dos("USER.LST"), access).error, DosError::access_denied);
    EXPECT_EQ(dos_.extended_error(), DosError::sharing_violation);
  }
  EXPECT_EQ(dos_.create(directory_.dos("USER.LST")).error, DosError::access_denied);
  EXPECT_EQ(dos_.extended_error(), DosError::sharing_violation);
}

// The board keeps its user list open while the program reads it.
TEST_F(WindowsDosTest, FileOpenElsewhereWithSharingOpensAndReads) {
  directory_.make_file("USER.LST", "records");
  HeldFile holder(L"share", directory_.host("USER.LST"));
  ASSERT_TRUE(holder.held());
  // The helper has the file open for reading and writing, so even a read-only open must itself
  // share both, or Windows would refuse it.
  for (const Access access : {Access::read_only, Access::read_write}) {
    const auto opened = dos_.open(directory_.dos("USER.LST"), access);
    ASSERT_EQ(opened.error, DosError::none);
    // Larger than the file, so the count of 7 shows that the read stops at the file's end without
    // an error.
    std::array<char, 16> buffer{};
    const ReadResult got = dos_.read_at(opened.value, 0, buffer);
    EXPECT_EQ(got.count, 7u);
    EXPECT_EQ(dos_.close(opened.value), DosError::none);
  }
}

TEST_F(WindowsDosTest, DeviceNamesAreNeverFiles) {
  // Neither case nor an extension nor a directory in front makes these names ordinary files.
  // Opening and removing report no such file, while creating is refused.
  for (const char* device : {"NUL", "CON", "aux.txt", "COM1.LST", "LPT1"}) {
    EXPECT_EQ(dos_.open(directory_.dos(device), Access::read_only).error, DosError::file_not_found)
        << device;
    EXPECT_EQ(dos_.create(directory_.dos(device)).error, DosError::access_denied) << device;
    EXPECT_EQ(dos_.remove(directory_.dos(device)), DosError::file_not_found) << device;
  }
}

TEST_F(WindowsDosTest, LongNameIsFoundAndOpenedUnderAShortName) {
  // The name has 21 characters and spaces; a DOS name has at most 8, a dot and 3, which is the 12
  // checked below.
  directory_.make_file("a long file name.text", "long");
  const auto found = dos_.find_first(directory_.dos("*.*"), 0);
  ASSERT_EQ(found.error, DosError::none);
  EXPECT_LE(found.value.name.size(), 12u) << found.value.name;
  EXPECT_EQ(found.value.name.find(' '), std::string::npos) << found.value.name;
  // The search goes on from find_first. The file is the only match, so with attributes 0 neither
  // "." nor ".." is reported.
  EXPECT_EQ(dos_.find_next().error, DosError::no_more_files);
  // The name is taken from the search and not spelled out, because the short form is the host's
  // choice.
  const auto opened = dos_.open(directory_.dos(found.value.name), Access::read_only);
  ASSERT_EQ(opened.error, DosError::none) << found.value.name;
  std::array<char, 8> buffer{};
  EXPECT_EQ(dos_.read_at(opened.value, 0, buffer).count, 4u);
}

TEST_F(WindowsDosTest, NameFoundWhateverItsCase) {
  directory_.make_file("user.lst", "x");
  EXPECT_TRUE(dos_.open(directory_.dos("USER.LST"), Access::read_only).ok());
  const auto found = dos_.find_first(directory_.dos("USER.LST"), 0);
  ASSERT_EQ(found.error, DosError::none);
  // The file was made in lower case, but the search reports it in capitals.
  EXPECT_EQ(found.value.name, "USER.LST");
}

TEST_F(WindowsDosTest, DrivesAreTheHostsOwn) {
  // Drives are counted in two ways: current_drive gives 0 for A, while current_directory takes 0
  // for the current drive and 1 for A. Hence the added 1 here and in the loop.
  const int current = dos_.current_drive();
  EXPECT_GE(current, 0);
  EXPECT_LT(current, 26);
  EXPECT_TRUE(dos_.current_directory(0).ok());
  EXPECT_TRUE(dos_.current_directory(current + 1).ok());
  const DWORD drives = ::GetLogicalDrives();
  for (int drive = 0; drive < 26; ++drive) {
    // Bit 0 stands for A. Only letters without a drive are checked, and what they are depends on
    // the machine.
    if ((drives & (1u << drive)) != 0) continue;
    EXPECT_EQ(dos_.current_directory(drive + 1).error, DosError::invalid_drive) << drive;
    const std::string name = std::string(1, static_cast<char>('A' + drive)) + ":\\USER.LST";
    EXPECT_EQ(dos_.open(name, Access::read_only).error, DosError::path_not_found) << name;
  }
}

TEST_F(WindowsDosTest, CurrentDirectoryLeadsBackToTheWorkingDirectory) {
  std::wstring working(MAX_PATH, L'\0');
  working.resize(::GetCurrentDirectoryW(MAX_PATH, working.data()));
  ASSERT_TRUE(::SetCurrentDirectoryW(directory_.path().c_str()));
  // Both answers are taken while the process is in the test's directory. The assertion waits until
  // the old one is restored, since a failed ASSERT returns at once and would leave later tests in
  // a directory that is being removed.
  const auto current = dos_.current_directory(0);
  const std::string drive(1, static_cast<char>('A' + dos_.current_drive()));
  ::SetCurrentDirectoryW(working.c_str());
  ASSERT_EQ(current.error, DosError::none);
  directory_.make_file("HERE.TXT", "here");
  // The directory comes back without a drive or a leading backslash, so both are put in front to
  // make a full name.
  const auto opened = dos_.open(drive + ":\\" + current.value + "\\HERE.TXT", Access::read_only);
  EXPECT_EQ(opened.error, DosError::none) << current.value;
}

// A full disk ends a write short, and the next write writes nothing; neither
// is an error.
TEST_F(WindowsDosTest, FullDiskEndsAWriteShort) {
  const std::filesystem::path disk = small_disk("platform");
  if (disk.empty()) GTEST_SKIP() << "no small disk (mounting one needs root)";
  const std::string name = windows::cp437_from_wide((disk / L"FULL.BIN").wstring());
  const auto created = dos_.create(name);
  ASSERT_EQ(created.error, DosError::none) << name;
  // The 102400 bytes must exceed the disk's free space, and some space must be free, for the first
  // write to end between the two bounds.
  const std::string bytes(100 * 1024, 'x');
  const auto first = dos_.write(created.value, bytes);
  EXPECT_EQ(first.error, DosError::none);
  EXPECT_GT(first.value, 0u);
  EXPECT_LT(first.value, bytes.size());
  const auto second = dos_.write(created.value, bytes);
  EXPECT_EQ(second.error, DosError::none);
  EXPECT_EQ(second.value, 0u);
  // The length equals the first count, so that count was what reached the file and the second
  // write added nothing.
  EXPECT_EQ(dos_.file_length(created.value).value, first.value);
  EXPECT_EQ(dos_.close(created.value), DosError::none);
}

}  // namespace
}  // namespace quillmar::test
