// End-to-end runs with an argument that names a host directory as it stands:
// the run reads, creates and deletes the list there, whatever the DOS rules
// would make of the directory's name, and nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "fixtures/records.h"
#include "platform/names/dos_name.h"

namespace quillmar::e2e {
namespace {

namespace fs = std::filesystem;
namespace rec = test;

// A directory typed as a host path, with neighbours whose DOS names are its
// own or lead where its name would.
struct Arrangement {
  std::string label;
  std::string target;                   // under the root
  std::vector<std::string> neighbours;  // under the root, each with a list of its own
  std::string typed;                    // "" for the target's absolute path
  friend void PrintTo(const Arrangement& a, std::ostream* out) { *out << a.label; }
};

const std::vector<Arrangement> arrangements = {
    {"HiddenDirectoryOnTheWay", "home/.dosemu/drive_c/BBS", {"home/DO~9AB07/drive_c/BBS"}, ""},
    {"SeveralDots", "srv/bbs.old.2021", {"srv/bb~2ac5q"}, ""},
    {"LongNameBesideOneOfItsDosForm", "srv/longdirectoryB", {"srv/longdirectoryA"}, ""},
    {"CaseOfItsOwn", "srv/Bbs", {"srv/bbs", "srv/BBS"}, ""},
    {"RefusedCharacters", "srv/a;b [1]|\x01", {}, ""},
    {"RelativeWithSpacesBesideOneOfItsDosForm",
     "BBS Files 2024",
     {"BBS Files 2023"},
     "../BBS Files 2024/"},
};

// Every file under `top` and what it holds.
std::map<fs::path, std::string> files_under(const fs::path& top) {
  std::map<fs::path, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    if (entry.is_regular_file()) files[entry.path()] = *read_file(entry.path());
  }
  return files;
}

class TypedPaths : public testing::TestWithParam<Arrangement> {
 protected:
  TypedPaths() {
    fs::create_directories(work);
    fs::create_directories(target());
    for (const std::string& neighbour : GetParam().neighbours) {
      fs::create_directories(root.path() / neighbour);
      write_file(root.path() / neighbour / "USER.LST", rec::record("NEIGHBOUR", "N", "N", "N"));
    }
  }

  fs::path target() const { return root.path() / GetParam().target; }
  std::string typed() const {
    return GetParam().typed.empty() ? target().string() + "/" : GetParam().typed;
  }

  TemporaryDirectory root;
  fs::path work = root.path() / "work";
};

TEST_P(TypedPaths, ListIsReadFromTheDirectoryTyped) {
  write_file(target() / "USER.LST", rec::record("TARGET", "T", "T", "T"));
  std::map<fs::path, std::string> expected = files_under(root.path());
  expected[work / "USERLIST.TXT"] = rec::block(" 1 ", "TARGET", "T", "T", "T");
  const ProgramResult result = run_program(work, {typed()});
  EXPECT_EQ(result.exit_status, 0) << result.output;
  EXPECT_EQ(result.output, rec::banner_stream() + "Reading :      - 100% 1 \r\n");
  EXPECT_EQ(files_under(root.path()), expected);
}

// Missing or empty, the list is made and deleted there and nowhere else; the
// console shows the prefix as ever.
TEST_P(TypedPaths, EmptyListIsDeletedInTheDirectoryTypedAlone) {
  for (const bool exists : {false, true}) {
    if (exists) write_file(target() / "USER.LST", "");
    for (const std::string& neighbour : GetParam().neighbours) {
      write_file(root.path() / neighbour / "USER.LST", "");
    }
    const std::map<fs::path, std::string> before = files_under(root.path());
    std::map<fs::path, std::string> expected = before;
    expected.erase(target() / "USER.LST");
    const ProgramResult result = run_program(work, {typed()});
    EXPECT_EQ(result.exit_status, 2) << exists;
    EXPECT_EQ(result.output,
              rec::banner_stream() + upper_case(typed()) + "USER.LST zero bytes\r\n");
    EXPECT_EQ(files_under(root.path()), expected) << exists;
  }
}

INSTANTIATE_TEST_SUITE_P(Directories, TypedPaths, testing::ValuesIn(arrangements),
                         [](const auto& info) { return info.param.label; });

// Typed without its separator, the argument names no directory and keeps
// the DOS rules: the list's name begins with its last part.
TEST(TypedPath, WithoutItsSeparatorIsADosName) {
  TemporaryDirectory root;
  fs::create_directories(root.path() / "bbs");
  write_file(root.path() / "BBSUSER.LST", rec::record("PREFIXED", "P", "P", "P"));
  const ProgramResult result = run_program(root.path(), {(root.path() / "bbs").string()});
  EXPECT_EQ(read_file(root.path() / "USERLIST.TXT"), rec::block(" 1 ", "PREFIXED", "P", "P", "P"))
      << result.output;
}

}  // namespace
}  // namespace quillmar::e2e
