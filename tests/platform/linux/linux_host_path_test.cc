// How DOS names land on the host: case, refusals by the host's own rules,
// hidden names and the names new files get.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/temporary_directory.h"
#include "platform/linux/linux_dos.h"
#include "platform/name_reach.h"
#include "platform/names/dos_form.h"

namespace quillmar::test {
namespace {

using linux_host::LinuxDos;

// Drives LinuxDos against real files in a temporary directory and checks both what DOS is told and
// what lies on the host afterwards. The tests make host entries through directory_, turn a
// relative name into a full DOS name with directory_.dos and hand that to dos_; host_entries and
// read_file then look at the host without going through DOS. dos_ is not told of directory_, so a
// fixture test must pass it full names. The tests of the working directory, the command tail and
// the version build LinuxDos objects of their own.
class LinuxHostPath : public ::testing::Test {
 protected:
  std::string content_opened(std::string_view relative) {
    return test::content_opened(dos_, directory_.dos(relative));
  }

  std::vector<std::string> host_entries() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_.path())) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives entries in no set order, so a comparison with a fixed list needs
    // them sorted. By byte value capitals come first: NEW.TXT stands before old.txt.
    std::ranges::sort(names);
    return names;
  }

  TemporaryDirectory directory_;
  LinuxDos dos_{{}, ""};
};

TEST_F(LinuxHostPath, MissingPartsAndBadNamesAreRefused) {
  directory_.make_file("file.txt", "x");
  directory_.make_directory("sub");
  struct Case {
    std::string name;
    DosError error;
  };
  // Which error comes back depends on the part that fails: a missing last part gives
  // file_not_found, while a missing, empty or non-directory part before it gives path_not_found.
  // So does a name that ends at a backslash, and a drive other than the one the directory is on.
  const std::vector<Case> cases = {
      {directory_.dos("NONE.TXT"), DosError::file_not_found},
      {directory_.dos("SUB\\NONE.TXT"), DosError::file_not_found},
      {directory_.dos("NODIR\\FILE.TXT"), DosError::path_not_found},
      {directory_.dos("FILE.TXT\\X"), DosError::path_not_found},
      {directory_.dos("SUB\\\\FILE.TXT"), DosError::path_not_found},
      {directory_.dos("SUB\\"), DosError::path_not_found},
      {"C:\\", DosError::path_not_found},
      {"D:" + directory_.dos("FILE.TXT").substr(2), DosError::path_not_found},
      {directory_.dos("NONE.TXT") + std::string(1, '\0') + "X", DosError::file_not_found},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_.open(c.name, Access::read_only).error, c.error) << c.name;
    // A refused open must also leave its error behind for a later extended_error call, not only
    // return it.
    EXPECT_EQ(dos_.extended_error(), c.error) << c.name;
  }
  // The name ends at a NUL, as a DOS name does.
  EXPECT_TRUE(
      dos_.open(directory_.dos("FILE.TXT") + std::string(1, '\0') + "X", Access::read_only).ok());
}

// The program runs as the superuser in CI; the owner-write bit still decides.
TEST_F(LinuxHostPath, OwnerWriteBitClearIsReadOnlyForEveryUser) {
  // The third argument makes the host file read-only.
  directory_.make_file("locked.lst", "kept", true);
  const std::string name = directory_.dos("LOCKED.LST");
  EXPECT_EQ(dos_.open(name, Access::write_only).error, DosError::access_denied);
  EXPECT_EQ(dos_.open(name, Access::read_write).error, DosError::access_denied);
  // Creating over an existing file would empty it, so a read-only one has to be refused before its
  // contents are touched; the read of "kept" below shows that.
  EXPECT_EQ(dos_.create(name).error, DosError::access_denied);
  EXPECT_EQ(dos_.remove(name), DosError::access_denied);
  EXPECT_EQ(directory_.read_file("locked.lst"), "kept");
  EXPECT_EQ(content_opened("LOCKED.LST"), "kept");
  // A search with attributes 0 still reports a read-only file; only its attribute tells it apart.
  const auto found = dos_.find_first(name, 0);
  ASSERT_TRUE(found.ok());
  EXPECT_EQ(found.value.attributes, attribute::read_only);
}

TEST_F(LinuxHostPath, DirectoryIsRefusedAsAFileWhateverItsCase) {
  directory_.make_directory("gfiles");
  // Read-only access is in the list because the host itself lets a directory be opened for
  // reading; the DOS side has to refuse it on its own.
  for (const Access access : {Access::read_only, Access::write_only, Access::read_write}) {
    EXPECT_EQ(dos_.open(directory_.dos("GFILES"), access).error, DosError::access_denied);
  }
  EXPECT_EQ(dos_.remove(directory_.dos("GFILES")), DosError::access_denied);
  EXPECT_TRUE(std::filesystem::is_directory(directory_.host("gfiles")));
}

TEST_F(LinuxHostPath, DotNamesAreHidden) {
  directory_.make_file(".secret", "s");
  directory_.make_file("shown", "v");
  const auto shown = dos_.find_first(directory_.dos("*"), 0);
  ASSERT_TRUE(shown.ok());
  EXPECT_EQ(shown.value.name, "SHOWN");
  // The search must end right after SHOWN: with attributes 0 the dot file is not reported.
  EXPECT_EQ(dos_.find_next().error, DosError::no_more_files);

  // A leading dot cannot be shaped, so the hidden file is found under its
  // fallback form.
  const auto hidden = dos_.find_first(directory_.dos("SE~*"), attribute::hidden);
  ASSERT_TRUE(hidden.ok());
  EXPECT_EQ(hidden.value.name, fallback_form(".secret"));
  EXPECT_EQ(hidden.value.attributes, attribute::hidden);
  EXPECT_EQ(hidden.value.size, 1u);
  // A name that a search reports has to open the same file again, fallback form included.
  EXPECT_EQ(content_opened(hidden.value.name), "s");
}

TEST_F(LinuxHostPath, SearchFindsCaseVariantsUnderNamesThatReachThem) {
  directory_.make_file("user.lst", "lower");
  directory_.make_file("USER.LST", "upper!");
  directory_.make_file("Other.Lst", "o");
  std::vector<FoundFile> found;
  // find_next takes no name: dos_ keeps the place in the search, which the last find_first set.
  for (auto f = dos_.find_first(directory_.dos("*.LST"), 0); f.ok(); f = dos_.find_next()) {
    found.push_back(f.value);
  }
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].name, "OTHER.LST");
  EXPECT_EQ(found[1].name, "USER.LST");
  // The sizes tell which host file stands behind a name: "upper!" has 6 bytes and "lower" has 5.
  // So the host file already spelled USER.LST is the one that gets that name.
  EXPECT_EQ(found[1].size, 6u);
  // The spelling that lost USER.LST keeps a name of its own.
  EXPECT_EQ(found[2].name, fallback_form("user.lst"));
  EXPECT_EQ(found[2].size, 5u);
}

TEST_F(LinuxHostPath, NewFileGetsTheNameAsWrittenAndOldOneKeepsItsOwn) {
  directory_.make_file("old.txt", "old");
  for (const char* relative : {"NEW.TXT", "OLD.TXT"}) {
    const auto created = dos_.create(directory_.dos(relative));
    ASSERT_TRUE(created.ok()) << relative;
    EXPECT_EQ(dos_.close(created.value), DosError::none);
  }
  // Two entries, not three: OLD.TXT matched old.txt, which create emptied in place without
  // renaming it, while NEW.TXT had no match and was made in the case given.
  EXPECT_EQ(host_entries(), (std::vector<std::string>{"NEW.TXT", "old.txt"}));
  EXPECT_EQ(directory_.read_file("old.txt"), "");
}

TEST_F(LinuxHostPath, RelativeNamesStartInTheWorkingDirectory) {
  directory_.make_directory("Work");
  directory_.make_file("Work/report.txt", "r");
  LinuxDos dos({}, directory_.host("Work"));
  EXPECT_EQ(dos.current_directory(0).value,
            linux_host::dos_directory_of(directory_.path().string()) + "\\WORK");
  EXPECT_TRUE(dos.open("REPORT.TXT", Access::read_only).ok());
  // A drive letter without a backslash after it is still relative to the working directory; with
  // the backslash, as in the next check, the name starts at the root. That check relies on the
  // host's root having no such file.
  EXPECT_TRUE(dos.open("C:REPORT.TXT", Access::read_only).ok());
  EXPECT_EQ(dos.open("C:\\REPORT.TXT", Access::read_only).error, DosError::file_not_found);
}

TEST(LinuxDosDirectory, HostDirectoriesAreWrittenAsDosWritesThem) {
  struct Case {
    const char* host;
    const char* dos;
  };
  for (const Case& c : {Case{"/", ""}, Case{"/home", "HOME"}, Case{"/bbs/gFiles/", "BBS\\GFILES"},
                        Case{"/a.b/c d", "A.B\\C D"}}) {
    EXPECT_EQ(linux_host::dos_directory_of(c.host), c.dos) << c.host;
    // Drive 3 is C:, as DOS counts drives from 1 with 0 for the current one. The directory is
    // worked out from the text given, so it need not exist on the host.
    EXPECT_EQ(LinuxDos({}, c.host).current_directory(3).value, c.dos) << c.host;
  }
}

TEST(LinuxDosProcess, CommandTailIsTheArgumentsJoinedBySpaces) {
  EXPECT_EQ(LinuxDos({}, "").command_tail(), "");
  EXPECT_EQ(LinuxDos({"C:\\BBS\\"}, "").command_tail(), "C:\\BBS\\");
  // An empty argument still gets its separator, which leaves two spaces between "a" and "b c", and
  // no quotes are added around an argument with a space in it.
  EXPECT_EQ(LinuxDos({"a", "", "b c"}, "").command_tail(), "a  b c");
  // Longer than the 127 bytes a real DOS command tail can hold; it must come through uncut.
  const std::string long_argument(300, 'x');
  EXPECT_EQ(LinuxDos({long_argument}, "").command_tail(), long_argument);

  std::array<std::string, 3> words = {"quillmar", "c:\\bbs\\", "x"};
  // The pointers lead into words, which has to outlive argv. The first one is the program's name
  // and is left out of the tail.
  std::array<char*, 3> argv = {words[0].data(), words[1].data(), words[2].data()};
  EXPECT_EQ(LinuxDos(3, argv.data()).command_tail(), "c:\\bbs\\ x");
}

TEST(LinuxDosProcess, VersionAndLoadSegmentAreFixedForTheRun) {
  LinuxDos first({}, "");
  LinuxDos second({}, "");
  EXPECT_EQ(first.version(), (DosVersion{5, 0}));
  // Two objects must agree, so the segment may not depend on the instance.
  EXPECT_EQ(first.load_segment(), second.load_segment());
}

}  // namespace
}  // namespace quillmar::test
