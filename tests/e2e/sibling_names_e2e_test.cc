// End-to-end runs from a working directory whose DOS name another entry
// beside it answers to as well: the run reads, writes and deletes only
// where its names lead on the host, never in the neighbour.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "fixtures/colliding_names.h"
#include "fixtures/records.h"
#include "platform/names/dos_form.h"
#include "platform/names/dos_name.h"

namespace quillmar::e2e {
namespace {

namespace fs = std::filesystem;
namespace rec = test;

// The working directory and its neighbours, all in one parent.
struct Siblings {
  std::string label;
  std::string working;
  std::vector<std::string> neighbours;
  friend void PrintTo(const Siblings& s, std::ostream* out) { *out << s.label; }
};

std::vector<Siblings> arrangements() {
  std::vector<Siblings> all = {
      // Named exactly as the other's fallback form: the better answer.
      {"DotNameBesideItsFallbackForm", ".profile", {lower_case(fallback_form(".profile"))}},
      // Both forms taken by entries that answer better.
      {"BothFormsTaken",
       "longdirectory",
       {"longdire.cto", lower_case(fallback_form("longdirectory"))}},
  };
  // Dated copies whose fallback forms are the same: from the one that
  // loses the tie (the larger name), and from the one that wins it.
  const auto pairs = test::dated_names_sharing_a_form(3);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto& [smaller, larger] = pairs[i];
    all.push_back({"DatedCopiesLoser" + std::to_string(i), larger, {smaller}});
    all.push_back({"DatedCopiesWinner" + std::to_string(i), smaller, {larger}});
  }
  return all;
}

// Every file under `top` and what it holds.
std::map<fs::path, std::string> files_under(const fs::path& top) {
  std::map<fs::path, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    if (entry.is_regular_file()) files[entry.path()] = *read_file(entry.path());
  }
  return files;
}

class SiblingNames : public testing::TestWithParam<Siblings> {
 protected:
  // The parent holds a list of its own; the working directory and each
  // neighbour hold an empty list and a listing of their own, so that a run
  // that strays reads, writes over or deletes one of them.
  struct Tree {
    TemporaryDirectory root;
    fs::path parent = root.path() / "w";
    fs::path working = parent / GetParam().working;
    fs::path below = working / "sub";

    Tree() {
      fs::create_directories(below);
      write_file(parent / "USER.LST", rec::record("PARENT", "P", "P", "P"));
      write_file(working / "USER.LST", rec::record("WORKING", "W", "W", "W"));
      for (const std::string& neighbour : GetParam().neighbours) {
        fs::create_directories(parent / neighbour);
        write_file(parent / neighbour / "USER.LST", "");
        write_file(parent / neighbour / "USERLIST.TXT", "the neighbour's listing");
      }
    }
  };
};

TEST_P(SiblingNames, RunReadsAndWritesOnlyWhereItsNamesLead) {
  struct Case {
    std::string where;  // "working" or "below"
    std::string argument;
    std::string read;  // whose list the listing shows
  };
  const std::string handed_out = dos_form(GetParam().working);
  const std::vector<Case> cases = {
      {"working", "C:", "WORKING"},
      {"working", "./", "WORKING"},
      {"working", "../../w/", "PARENT"},
      {"working", "..\\", "PARENT"},
      {"working", "../" + handed_out + "/", "WORKING"},
      {"below", "../", "WORKING"},
      {"below", "C:..\\", "WORKING"},
      {"below", "../../", "PARENT"},
  };
  for (const Case& c : cases) {
    const Tree tree;
    const fs::path run_in = c.where == "working" ? tree.working : tree.below;
    std::map<fs::path, std::string> expected = files_under(tree.root.path());
    expected[run_in / "USERLIST.TXT"] =
        rec::block(" 1 ", c.read, c.read.substr(0, 1), c.read.substr(0, 1), c.read.substr(0, 1));
    const ProgramResult result = run_program(run_in, {c.argument});
    EXPECT_EQ(result.exit_status, 0) << c.where << " " << c.argument << ": " << result.output;
    EXPECT_EQ(files_under(tree.root.path()), expected) << c.where << " " << c.argument;
  }
}

// The empty list that the run deletes is the working directory's own.
TEST_P(SiblingNames, EmptyListDeletedIsTheOneInTheWorkingDirectory) {
  const Tree tree;
  write_file(tree.working / "USER.LST", "");
  std::map<fs::path, std::string> expected = files_under(tree.root.path());
  expected.erase(tree.working / "USER.LST");
  const ProgramResult result = run_program(tree.working, {"C:"});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.output, rec::banner_stream() + "C:USER.LST zero bytes\r\n");
  EXPECT_EQ(files_under(tree.root.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Neighbours, SiblingNames, testing::ValuesIn(arrangements()),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace quillmar::e2e
