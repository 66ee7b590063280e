// How host names map to DOS names and back: the DOS form, the fallback form,
// which entry a name reaches, the current directory, and the search.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "driver/qualify.h"
#include "fake/fake_dos.h"
#include "fixtures/colliding_names.h"
#include "fixtures/temporary_directory.h"
#include "platform/linux/linux_dos.h"
#include "platform/name_reach.h"
#include "platform/names/dos_form.h"
#include "platform/names/dos_name.h"

namespace quillmar::test {
namespace {

using linux_host::LinuxDos;

TEST(DosForm, IsTheShapingOfTheUpperCasedNameElseTheFallbackForm) {
  struct Case {
    const char* host;
    const char* dos;
  };
  const Case cases[] = {
      {"user.lst", "USER.LST"},
      {"USERLIST.TXT", "USERLIST.TXT"},
      {"longdirectory", "LONGDIRE.CTO"},
      {"abc.defg", "ABC.DEF"},
      {"Mixed.Case", "MIXED.CAS"},
      {"longer.ext", "LONGER.EXT"},
      {"ninechars", "NINECHAR.S"},
      {"name.", "NAME"},
      {" user.lst", " USER.LST"},
      {"user.lst ", "USER.LST"},
      {"a-b_c~d!", "A-B_C~D!"},
      {"\xE1x.y", "\xE1X.Y"},
      {".", "."},
      {"..", ".."},
      // The shaping refuses these; each gets its fallback form.
      {"my.old.lst", "MY~0MGKV.LST"},
      {"a.b.c", "AB~NSL0N.C"},
      {"longdirectory.txt", "LO~0N6SS.TXT"},  // the dot put after "LONGDIRE" is the first
      {".profile", "PR~DN9K5"},
      {".hidden.txt", "HI~5PLGR.TXT"},
      {"...", "~05C670P"},
      {"semi;colon", "SE~CIUKC"},
      {"star*", "ST~IN30S"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_form(c.host), c.dos) << c.host;
  }
}

TEST(DosForm, FallbackFormQualifiesToItselfAndTellsCaseApart) {
  const std::vector<std::string> odd = {
      "my.old.lst", ".profile", "a.b.c",      "tab\tname", "back\\slash",        "q?",
      "...",        "x=y",      "[brackets]", "\x01",      "very.long.extension"};
  FakeDos dos;
  for (const std::string& name : odd) {
    const std::string form = fallback_form(name);
    EXPECT_EQ(dos_form(name), form) << name;
    EXPECT_EQ(qualify(dos, "C:\\" + form, Purpose::open), "C:\\" + form) << name;
  }
  EXPECT_NE(fallback_form("A.B.C"), fallback_form("a.b.c"));
}

class HostMapping : public ::testing::Test {
 protected:
  std::string reached(const TemporaryDirectory& directory, std::string_view relative) {
    return content_opened(dos_, directory.dos(relative));
  }

  std::vector<std::string> found(std::string_view pattern) {
    std::vector<std::string> names;
    for (auto f = dos_.find_first(directory_.dos(pattern), 0); f.ok(); f = dos_.find_next()) {
      names.push_back(f.value.name);
    }
    return names;
  }

  TemporaryDirectory directory_;
  LinuxDos dos_{{}, ""};
};

TEST_F(HostMapping, NameReachesTheEntryThatAnswersBest) {
  struct Case {
    std::vector<std::string> host_files;
    std::string dos_name;
    std::string reached;
  };
  const std::vector<Case> cases = {
      {{"longdirectory/f"}, "LONGDIRE.CTO\\F", "longdirectory/f"},
      {{"Mixed.Case/USER.LST"}, "MIXED.CAS\\USER.LST", "Mixed.Case/USER.LST"},
      {{"abc.defg"}, "ABC.DEF", "abc.defg"},
      {{"user.lst"}, "USER.LST", "user.lst"},
      {{" user.lst"}, " USER.LST", " user.lst"},
      // Spelled exactly so, then in lower case, then but for case, then by
      // DOS form, then by fallback form; the byte-wise smaller host name
      // among equals.
      {{"USER.LST", "user.lst"}, "USER.LST", "USER.LST"},
      {{"USER.LST", "user.lst"}, "user.lst", "user.lst"},
      {{"Name", "NAME", "name"}, "nAME", "name"},
      {{"Name", "NAME"}, "nAME", "NAME"},
      {{"longdirectory", "longdire.cto"}, "LONGDIRE.CTO", "longdire.cto"},
      {{"longdirectory", "LONGDIRE.CTO"}, "LONGDIRE.CTO", "LONGDIRE.CTO"},
      {{"abc.defh", "abc.defg"}, "ABC.DEF", "abc.defg"},
      {{"longdirectoryA/f", "longdirectoryB/f"}, "LONGDIRE.CTO\\F", "longdirectoryA/f"},
      {{"longdirectoryA/f", "longdirectoryB/f"},
       fallback_form("longdirectoryB") + "\\F",
       "longdirectoryB/f"},
      {{"odd.dir.name/f"}, fallback_form("odd.dir.name") + "\\F", "odd.dir.name/f"},
      {{"Report.Old.TXT"}, fallback_form("Report.Old.TXT"), "Report.Old.TXT"},
      // A hidden name's text after its leading dot is no extension: the
      // form written out, so that the rule and not its code says so.
      {{".cfg/f"}, "CF~IQFOR\\F", ".cfg/f"},
      // Whatever the case of the name and of the entries; either separator.
      {{"Data.Bin"}, "DATA.BIN", "Data.Bin"},
      {{"data.bin"}, "data.bin", "data.bin"},
      {{"NAME.TXT", "name.txt"}, "NAME.TXT", "NAME.TXT"},
      {{"NAME.TXT", "name.txt"}, "name.txt", "name.txt"},
      {{"NAME.TXT", "name.txt"}, "Name.Txt", "name.txt"},
      {{"NAME.TXT", "Name.txt"}, "name.Txt", "NAME.TXT"},
      {{"name.txt", "Name.txt"}, "NAME.TXT", "name.txt"},
      {{"Name.txt", "NAME.txt"}, "NAME.TXT", "NAME.txt"},
      {{"nAME.TXT", "name.TXT"}, "NAME.TXT", "nAME.TXT"},
      {{"sub/File.txt"}, "SUB\\FILE.TXT", "sub/File.txt"},
      {{"sub/File.txt"}, "SUB/FILE.TXT", "sub/File.txt"},
      {{"Sub/sub/x"}, "SUB\\SUB\\X", "Sub/sub/x"},
  };
  for (const Case& c : cases) {
    TemporaryDirectory fresh;
    make_files_holding_their_paths(fresh, c.host_files);
    EXPECT_EQ(reached(fresh, c.dos_name), c.reached) << c.dos_name;
  }
}

TEST_F(HostMapping, CurrentDirectoryLeadsBackToTheWorkingDirectory) {
  const auto dated = dated_names_sharing_a_form(1).front();
  struct Case {
    std::vector<std::string> directories;
    std::string working;
    std::string last_part;
  };
  const std::vector<Case> cases = {
      {{"longdirectory"}, "longdirectory", "LONGDIRE.CTO"},
      {{"Mixed.Case"}, "Mixed.Case", "MIXED.CAS"},
      {{"odd.dir.name"}, "odd.dir.name", fallback_form("odd.dir.name")},
      {{"longdirectoryA", "longdirectoryB"}, "longdirectoryA", "LONGDIRE.CTO"},
      {{"longdirectoryA", "longdirectoryB"}, "longdirectoryB", fallback_form("longdirectoryB")},
      {{"WORK", "Work"}, "WORK", "WORK"},
      {{"WORK", "Work"}, "Work", fallback_form("Work")},
      // No name reaches these from the root: the one given out is the DOS
      // form, which leads back all the same.
      {{dated.first, dated.second}, dated.second, dos_form(dated.second)},
      {{".profile", lower_case(fallback_form(".profile"))}, ".profile", dos_form(".profile")},
      {{"longdirectory", "longdire.cto", lower_case(fallback_form("longdirectory"))},
       "longdirectory",
       "LONGDIRE.CTO"},
  };
  for (const Case& c : cases) {
    TemporaryDirectory fresh;
    for (const std::string& directory : c.directories) fresh.make_directory(directory);
    LinuxDos dos({}, fresh.host(c.working));
    const auto current = dos.current_directory(0);
    ASSERT_TRUE(current.ok()) << c.working;
    EXPECT_EQ(current.value, fresh.dos(c.last_part).substr(3)) << c.working;
    // What the program writes into its current directory lands there.
    const auto created = dos.create(qualify(dos, "USERLIST.TXT", Purpose::open));
    ASSERT_TRUE(created.ok()) << c.working;
    EXPECT_EQ(dos.close(created.value), DosError::none);
    EXPECT_EQ(fresh.read_file(c.working + "/USERLIST.TXT"), "") << c.working;
    // And a name relative to it reaches its parent, not a neighbour's.
    fresh.make_file("parent.txt", "parent");
    EXPECT_EQ(content_opened(dos, qualify(dos, "..\\PARENT.TXT", Purpose::open)), "parent")
        << c.working;
  }
}

// A host directory typed as it stands is given out as a qualified name,
// which the program uses as it is, and that leads to the directory itself
// also where its DOS name would lead to a neighbour; a typed name that is
// no host directory is given out as nothing.
TEST_F(HostMapping, TypedDirectoryIsGivenOutQualifiedAndLeadsToItself) {
  const std::vector<std::vector<std::string>> arrangements = {
      {"Mixed.Case"},
      {".dosemu", lower_case(fallback_form(".dosemu"))},
      {"longdirectoryB", "longdirectoryA"},
      {"a;b [1]|\x01"},
  };
  for (const auto& directories : arrangements) {
    TemporaryDirectory fresh;
    for (const std::string& directory : directories) {
      fresh.make_directory(directory);
      fresh.make_file(directory + "/f", directory);
    }
    LinuxDos dos({}, "");
    const std::string typed = fresh.host(directories.front()) + "/";
    const Bytes given = dos.typed_directory(typed);
    ASSERT_FALSE(given.empty()) << typed;
    EXPECT_EQ(qualify(dos, given + "F", Purpose::open), given + "F") << typed;
    EXPECT_EQ(content_opened(dos, given + "F"), directories.front()) << typed;
    EXPECT_EQ(dos.typed_directory(typed.substr(0, typed.size() - 1)), "") << typed;
    EXPECT_EQ(dos.typed_directory(typed + "f/"), "") << typed;
    EXPECT_EQ(dos.typed_directory(typed + "missing/"), "") << typed;
  }
}

TEST_F(HostMapping, CurrentDirectoryOfTheProcessIsInDosForm) {
  directory_.make_directory("longdirectory/Mixed.Case");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(directory_.host("longdirectory/Mixed.Case"));
  const auto current = dos_.current_directory(3);
  std::filesystem::current_path(before);
  ASSERT_TRUE(current.ok());
  EXPECT_EQ(current.value, directory_.dos("LONGDIRE.CTO\\MIXED.CAS").substr(3));
}

TEST_F(HostMapping, SearchFindsEachEntryOnceUnderTheNameThatReachesIt) {
  std::vector<std::pair<std::string, std::string>> expected = {
      {"ABC.DEF", "abc.defg"},
      {fallback_form("abc.defh"), "abc.defh"},
      {fallback_form("a.b.c"), "a.b.c"},
      {"USER.LST", "USER.LST"},
      {fallback_form("user.lst"), "user.lst"},
      {"README", "readme"},
  };
  for (const auto& [dos_name, host_file] : expected)
    make_files_holding_their_paths(directory_, {host_file});
  directory_.make_directory("sub.dir");
  std::ranges::sort(expected);
  const std::vector<std::string> names = found("*.*");
  ASSERT_EQ(names.size(), expected.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i], expected[i].first);
    EXPECT_EQ(reached(directory_, names[i]), expected[i].second) << names[i];
  }
}

// The deletion of an empty user list: the search for its qualified name,
// then the removal of what was found, in the directory of that name.
TEST_F(HostMapping, DeletionRemovesTheOneFileThatTheNameReaches) {
  make_files_holding_their_paths(directory_, {"USER.LST", "user.lst"});
  for (const char* gone : {"USER.LST", "user.lst"}) {
    EXPECT_EQ(found("USER.LST"), std::vector<std::string>{"USER.LST"});
    EXPECT_EQ(dos_.remove(directory_.dos("USER.LST")), DosError::none);
    EXPECT_EQ(directory_.read_file(gone), std::nullopt) << gone;
  }
  EXPECT_EQ(dos_.find_first(directory_.dos("USER.LST"), 0).error, DosError::file_not_found);
}

// A file measured under a name is deleted only while the name still leads
// to it: not once a better-answering entry was made beside it, nor once a
// directory on the way was put aside and another put in its place.
TEST_F(HostMapping, DeletionLeavesEverythingWhenTheNameNowLeadsElsewhere) {
  struct Case {
    const char* label;
    std::string measured;  // the host file measured empty
    std::string dos_name;  // the name it was measured and is deleted under
    std::function<void(const TemporaryDirectory&)> meanwhile;
    std::vector<std::string> left;  // the files there after the deletion
  };
  const std::vector<Case> cases = {
      {"unchanged", "user.lst", "USER.LST", [](const TemporaryDirectory&) {}, {}},
      {"better answer made beside it",
       "user.lst",
       "USER.LST",
       [](const TemporaryDirectory& d) { d.make_file("USER.LST", ""); },
       {"USER.LST", "user.lst"}},
      {"directory put aside",
       "sub/USER.LST",
       "SUB\\USER.LST",
       [](const TemporaryDirectory& d) {
         std::filesystem::rename(d.host("sub"), d.host("aside"));
         d.make_directory("sub");
         d.make_file("sub/USER.LST", "");
       },
       {"aside/USER.LST", "sub/USER.LST"}},
  };
  for (const Case& c : cases) {
    TemporaryDirectory fresh;
    std::filesystem::create_directories(
        std::filesystem::path(fresh.host(c.measured)).parent_path());
    fresh.make_file(c.measured, "");
    const auto opened = dos_.open(fresh.dos(c.dos_name), Access::read_write);
    ASSERT_TRUE(opened.ok()) << c.label;
    EXPECT_EQ(dos_.file_length(opened.value).value, 0u) << c.label;
    EXPECT_EQ(dos_.close(opened.value), DosError::none) << c.label;
    c.meanwhile(fresh);
    EXPECT_EQ(dos_.remove(fresh.dos(c.dos_name)),
              c.left.empty() ? DosError::none : DosError::access_denied)
        << c.label;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fresh.path())) {
      if (entry.is_regular_file()) {
        left.push_back(std::filesystem::relative(entry.path(), fresh.path()).string());
      }
    }
    std::ranges::sort(left);
    EXPECT_EQ(left, c.left) << c.label;
  }
}

TEST_F(HostMapping, NewFileGetsTheNameAsWrittenInTheResolvedDirectory) {
  directory_.make_directory("odd.dir.name");
  const std::string odd = fallback_form("odd.dir.name");
  for (const std::string& relative : {odd + "\\USER.LST", odd + "\\ USER.LST"}) {
    const auto created = dos_.create(directory_.dos(relative));
    ASSERT_TRUE(created.ok()) << relative;
    EXPECT_EQ(dos_.close(created.value), DosError::none);
  }
  EXPECT_EQ(directory_.read_file("odd.dir.name/USER.LST"), "");
  EXPECT_EQ(directory_.read_file("odd.dir.name/ USER.LST"), "");
  EXPECT_EQ(found(odd + "\\ USER.LST"), std::vector<std::string>{" USER.LST"});
  EXPECT_EQ(dos_.remove(directory_.dos(odd + "\\ USER.LST")), DosError::none);
  EXPECT_EQ(directory_.read_file("odd.dir.name/ USER.LST"), std::nullopt);
  EXPECT_EQ(directory_.read_file("odd.dir.name/USER.LST"), "");
}

TEST_F(HostMapping, EveryDriveButCIsMissing) {
  EXPECT_EQ(dos_.current_drive(), 2);
  EXPECT_TRUE(dos_.current_directory(3).ok());
  directory_.make_file("file.txt", "x");
  const std::string rest = directory_.dos("FILE.TXT").substr(2);
  EXPECT_TRUE(dos_.open("C:" + rest, Access::read_only).ok());
  for (const char drive : {'A', 'B', 'D', 'Z', 'c'}) {
    const std::string name = std::string(1, drive) + ":" + rest;
    const DosError expected = drive == 'c' ? DosError::none : DosError::path_not_found;
    EXPECT_EQ(dos_.open(name, Access::read_only).error, expected) << name;
    EXPECT_EQ(dos_.find_first(name, 0).error, expected) << name;
  }
  for (const int drive : {1, 2, 4, 26}) {
    EXPECT_EQ(dos_.current_directory(drive).error, DosError::invalid_drive) << drive;
  }
}

}  // namespace
}  // namespace quillmar::test
