// The names the Windows platform hands out lead back to the entries they
// came from, whatever the neighbours of those entries are called.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "driver/qualify.h"
#include "fixtures/colliding_names.h"
#include "fixtures/records.h"
#include "platform/names/dos_form.h"
#include "platform/names/dos_name.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_dos.h"
#include "windows/child_process.h"
#include "windows/windows_directory.h"

namespace quillmar::test {
namespace {

// Windows's current directory is `path` while it lasts.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& path)
      : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;
  ~InDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(before_, ignored);
  }

 private:
  std::filesystem::path before_;
};

// The file system's short name of an entry; empty when it has none.
std::wstring short_name_of(const std::filesystem::path& entry) {
  WIN32_FIND_DATAW data{};
  const HANDLE search = ::FindFirstFileW(entry.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return {};
  ::FindClose(search);
  return data.cAlternateFileName;
}

// Makes the directory `name` after a sibling spelled as the short name it
// gets. Wine makes an entry's short name from its name alone, whatever else
// the directory holds, so there the sibling is what Windows finds first
// under that short name; a volume that keeps short names unique gives the
// directory another one, and one without short names has none to take.
void make_directory_after_its_short_name(const WindowsDirectory& board, const std::string& name) {
  board.make_directory(name);
  const std::wstring short_name = short_name_of(board.host(name));
  if (short_name.empty()) return;
  std::filesystem::remove(board.host(name));
  std::filesystem::create_directory(board.path() / short_name);
  board.make_directory(name);
}

// Creates `name` as the program qualifies it, in the current directory
// `working`, and writes `bytes` into it with Windows's current directory
// back where it was: the name leads on by itself.
void write_as_qualified_in(windows::WindowsDos& dos, const std::filesystem::path& working,
                           std::string_view name, std::string_view bytes) {
  Bytes qualified;
  {
    const InDirectory in(working);
    qualified = qualify(dos, name, Purpose::open);
  }
  const auto created = dos.create(qualified);
  ASSERT_EQ(created.error, DosError::none) << qualified;
  EXPECT_EQ(dos.write(created.value, bytes).value, bytes.size());
  EXPECT_EQ(dos.close(created.value), DosError::none);
}

struct Neighbourhood {
  std::string working;                // the directory the run works in
  std::vector<std::string> siblings;  // made beside it first
};

// The working directory's name collides with its siblings' by the DOS and
// fallback forms where the volume has no short names, and by the short name
// that Wine gives it (a sibling spelled so, made first) where it has them.
TEST(WindowsNames, CurrentDirectoryLeadsBackWhateverItsSiblingsAreCalled) {
  const auto pairs = dated_names_sharing_a_form(1);
  ASSERT_EQ(pairs.size(), 1u);
  // The smaller name wins the tie.
  const auto& [tie_winner, tie_loser] = pairs.front();
  const std::vector<Neighbourhood> neighbourhoods{
      {tie_loser, {tie_winner}},
      {".profile", {lower_case(fallback_form(".profile"))}},
      {"longdirectory", {"longdire.cto", lower_case(fallback_form("longdirectory"))}},
  };
  for (const Neighbourhood& neighbourhood : neighbourhoods) {
    SCOPED_TRACE(neighbourhood.working);
    WindowsDirectory board;
    for (const std::string& sibling : neighbourhood.siblings) board.make_directory(sibling);
    make_directory_after_its_short_name(board, neighbourhood.working);
    const std::string working = neighbourhood.working;
    board.make_directory(working + "\\SUB");
    windows::WindowsDos dos{Bytes{}};

    write_as_qualified_in(dos, board.host(working), "USERLIST.TXT", "listing");
    write_as_qualified_in(dos, board.host(working + "\\SUB"), "..\\UP.TXT", "up");

    EXPECT_EQ(board.read_file(working + "\\USERLIST.TXT").value_or("(none)"), "listing");
    EXPECT_EQ(board.read_file(working + "\\UP.TXT").value_or("(none)"), "up");
    for (const auto& entry : std::filesystem::directory_iterator(board.path())) {
      if (entry.path() == board.host(working)) continue;
      EXPECT_TRUE(std::filesystem::is_empty(entry.path())) << entry.path().string();
    }
  }
}

// A directory typed as Windows reads it is given out as a qualified name,
// which the program uses as it is, and that leads to the directory itself
// beside another of the same DOS form.
TEST(WindowsNames, TypedDirectoryIsGivenOutQualifiedAndLeadsToItself) {
  WindowsDirectory board;
  for (const char* directory : {"BBS Files 2023", "BBS Files 2024"}) {
    board.make_directory(directory);
    board.make_file(std::string(directory) + "\\F", directory);
  }
  windows::WindowsDos dos{Bytes{}};
  const std::string typed = windows::cp437_from_wide(board.path().wstring()) + "\\BBS Files 2024\\";
  const Bytes given = dos.typed_directory(typed);
  ASSERT_FALSE(given.empty()) << typed;
  EXPECT_EQ(qualify(dos, given + "F", Purpose::open), given + "F");
  const auto opened = dos.open(given + "F", Access::read_only);
  ASSERT_EQ(opened.error, DosError::none) << given;
  char bytes[32] = {};
  EXPECT_EQ(std::string(bytes, dos.read_at(opened.value, 0, bytes).count), "BBS Files 2024");
  EXPECT_EQ(dos.close(opened.value), DosError::none);
  EXPECT_EQ(dos.typed_directory(typed.substr(0, typed.size() - 1)), "");
  EXPECT_EQ(dos.typed_directory(typed + "missing\\"), "");
}

// The run of the board's dated copies: from the copy that loses the tie,
// `quillmar C:` converts the list there, writes the listing there and leaves
// the empty list of the copy that wins the tie alone.
TEST(WindowsNames, RunFromTheTieLoserStaysInItsDirectory) {
  const auto pairs = dated_names_sharing_a_form(1);
  ASSERT_EQ(pairs.size(), 1u);
  // The smaller name wins the tie.
  const auto& [tie_winner, tie_loser] = pairs.front();
  WindowsDirectory board;
  board.make_directory(tie_winner);
  board.make_file(tie_winner + "\\USER.LST", "");
  make_directory_after_its_short_name(board, tie_loser);
  board.make_file(tie_loser + "\\USER.LST", record("ANN", "S", "C", "Z"));
  const std::wstring drive = board.path().wstring().substr(0, 2);

  ChildProcess run(sibling_program(L"" QUILLMAR_PROGRAM), {drive}, board.host(tie_loser));
  std::string output;
  EXPECT_EQ(run.finish(output), 0u) << output;

  EXPECT_EQ(output.find("zero bytes"), std::string::npos) << output;
  EXPECT_TRUE(board.read_file(tie_loser + "\\USERLIST.TXT").has_value());
  EXPECT_EQ(board.read_file(tie_winner + "\\USER.LST").value_or("(none)"), "");
  EXPECT_FALSE(board.read_file(tie_winner + "\\USERLIST.TXT").has_value());
  for (const auto& entry : std::filesystem::directory_iterator(board.path())) {
    if (entry.path() == board.host(tie_loser) || entry.path() == board.host(tie_winner)) continue;
    EXPECT_TRUE(std::filesystem::is_empty(entry.path())) << entry.path().string();
  }
}

// Each case measures an empty file opened under a name that Windows itself
// does not know (a fallback form, which the platform's own matching
// follows), then makes that name lead elsewhere: a newcomer spelled as the
// name, or as a directory of it, which Windows finds first. The deletion
// under the name refuses and both files stay; once the newcomer is gone the
// name leads to the measured file again, and that one is deleted.
TEST(WindowsNames, DeletionRemovesOnlyTheFileMeasuredUnderItsName) {
  struct Case {
    std::string measured;  // the measured file, in the board
    std::string name;      // the name it is opened and deleted under
    std::string newcomer;  // made after the measure, spelled as `name`
  };
  const std::string dated = "bbs.old.2021-10-30";
  const std::vector<Case> cases{
      {"my.old.lst", fallback_form("my.old.lst"), fallback_form("my.old.lst")},
      {dated + "\\USER.LST", fallback_form(dated) + "\\USER.LST",
       fallback_form(dated) + "\\USER.LST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowsDirectory board;
    board.make_directory(dated);
    board.make_file(c.measured, "");
    windows::WindowsDos dos{Bytes{}};
    const auto opened = dos.open(board.dos(c.name), Access::read_only);
    ASSERT_EQ(opened.error, DosError::none);
    EXPECT_EQ(dos.file_length(opened.value).value, 0u);
    EXPECT_EQ(dos.close(opened.value), DosError::none);

    // The directory the second newcomer goes in; beside the first, an
    // empty directory of another name.
    board.make_directory(fallback_form(dated));
    board.make_file(c.newcomer, "");
    EXPECT_EQ(dos.remove(board.dos(c.name)), DosError::access_denied);
    EXPECT_TRUE(board.read_file(c.measured).has_value());
    EXPECT_TRUE(board.read_file(c.newcomer).has_value());

    std::filesystem::remove(board.host(c.newcomer));
    std::filesystem::remove(board.host(fallback_form(dated)));
    EXPECT_EQ(dos.remove(board.dos(c.name)), DosError::none);
    EXPECT_FALSE(board.read_file(c.measured).has_value());
  }
}

}  // namespace
}  // namespace quillmar::test
