// End-to-end runs of the built program over real directories.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "e2e/program_run.h"
#include "fixtures/records.h"

namespace quillmar::e2e {
namespace {

namespace rec = test;

// The list and the listing live in separate directories, so a test can tell where the program put
// a file. Each test gets a new fixture and so starts with both directories empty.
class ConversionRun : public testing::Test {
 protected:
  std::filesystem::path list_path() const { return board.path() / "USER.LST"; }
  std::filesystem::path report_path() const { return work.path() / "USERLIST.TXT"; }
  // The program is told only where the list is; the listing goes to the working directory under
  // its fixed name. The argument ends in a separator, which lets tests append a further directory
  // to it.
  ProgramResult convert() { return run_program(work.path(), {board.argument()}); }

  TemporaryDirectory board;  // holds USER.LST
  TemporaryDirectory work;   // the working directory: USERLIST.TXT
};

// The last record has four empty fields and must still be counted and listed.
std::string three_records() {
  return rec::record("A", "B", "C", "D") + rec::record("ANN", "1 MAIN ST", "TOWN, ST", "12345") +
         rec::record("", "", "", "");
}

TEST_F(ConversionRun, ThreeWholeRecords) {
  write_file(list_path(), three_records());
  // Leftover x characters would show in the comparison below if the program wrote over the old
  // listing without cutting it first.
  write_file(report_path(), std::string(5000, 'x'));  // an earlier, longer listing
  const ProgramResult result = convert();
  EXPECT_EQ(result.exit_status, 0);
  // Percentages are rounded to the nearest whole number: two thirds shows as 67, not 66.
  EXPECT_EQ(result.output, rec::banner_stream() + "Reading :      -  33% 1  67% 2 100% 3 \r\n");
  EXPECT_EQ(read_file(report_path()),
            rec::block(" 1 ", "A", "B", "C", "D") +
                rec::block(" 2 ", "ANN", "1 MAIN ST", "TOWN, ST", "12345") +
                rec::block(" 3 ", "", "", "", ""));
  EXPECT_EQ(read_file(list_path()), three_records());
}

TEST_F(ConversionRun, ShortLastRecordWithAllFields) {
  // All four fields lie within the first 500 bytes, so the cut loses nothing that is listed.
  const std::string last = rec::record("Z", "Y", "X", "W").substr(0, 500);
  write_file(list_path(), rec::record("A", "B", "C", "D") + rec::record("E", "F", "G", "H") + last);
  const ProgramResult result = convert();
  EXPECT_EQ(result.exit_status, 0);
  // Progress goes by bytes, not by records: the short last record is worth only about 11 percent,
  // so the first two end at 45 and 89 instead of 33 and 67.
  EXPECT_EQ(result.output, rec::banner_stream() + "Reading :      -  45% 1  89% 2 100% 3 \r\n");
  EXPECT_EQ(read_file(report_path()), rec::block(" 1 ", "A", "B", "C", "D") +
                                          rec::block(" 2 ", "E", "F", "G", "H") +
                                          rec::block(" 3 ", "Z", "Y", "X", "W"));
}

TEST_F(ConversionRun, RecordTooShortForItsCityStateField) {
  write_file(list_path(),
             rec::record("A", "B", "C", "D") + rec::record("E", "F", "G", "H").substr(0, 100));
  const ProgramResult result = convert();
  EXPECT_EQ(result.exit_status, 5);
  // The second record is already counted as 100% when its fields are taken apart, so the failure
  // comes after its progress text.
  const std::string progress = "Reading :      -  95% 1 100% 2 ";
  ASSERT_EQ(result.output.substr(0, rec::banner_stream().size() + progress.size()),
            rec::banner_stream() + progress);
  EXPECT_NE(result.output.find("\r\nIllegal function call in module QUILLMAR at address "),
            std::string::npos);
  // What was written before the failure stays: the whole first block, then the second up to the
  // label of the field that could not be read. The empty last fields do not matter, as the block
  // is cut before them.
  const std::string block = rec::block(" 2 ", "E", "F", "", "");
  const std::size_t through_street = block.find("CITY-STATE");
  EXPECT_EQ(read_file(report_path()),
            rec::block(" 1 ", "A", "B", "C", "D") + block.substr(0, through_street));
}

TEST_F(ConversionRun, FailureReportHasItsExactForm) {
  // Ten bytes are too few for even the first field, so the run fails before any part of a block is
  // written.
  write_file(list_path(), std::string(10, '\0'));
  const ProgramResult result = convert();
  EXPECT_EQ(result.exit_status, 5);
  const std::string head = rec::banner_stream() + "Reading :      - 100% 1 ";
  // Has to hold before the next line, since substr throws when the output is shorter than the
  // head.
  ASSERT_TRUE(result.output.starts_with(head));
  const std::string report = result.output.substr(head.size());
  const std::string text = "\r\nIllegal function call in module QUILLMAR at address ";
  // Nine characters of location, four digits on each side of a colon, and two for the closing CR
  // LF. The checks below index into the location and need this length.
  ASSERT_EQ(report.size(), text.size() + 9 + 2) << report;
  EXPECT_EQ(report.substr(0, text.size()), text);
  const std::string location = report.substr(text.size(), 9);
  EXPECT_EQ(location.find_first_not_of("0123456789ABCDEF:"), std::string::npos);
  EXPECT_EQ(location[4], ':');
  EXPECT_TRUE(report.ends_with("\r\n"));
  EXPECT_EQ(read_file(report_path()), "");  // opened, nothing written
}

TEST_F(ConversionRun, MissingAndEmptyListsAreRemovedAndReported) {
  write_file(report_path(), "earlier listing");
  // First no list at all, then an empty one: both end the same way, with no list left behind and
  // the earlier listing untouched.
  for (const bool exists : {false, true}) {
    if (exists) write_file(list_path(), "");
    const ProgramResult result = convert();
    EXPECT_EQ(result.exit_status, 2);
    std::string shown = board.argument();
    // The message shows the path in capitals although the directory on disk keeps its case. The
    // cast is needed because toupper is undefined for negative char values.
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(result.output, rec::banner_stream() + shown + "USER.LST zero bytes\r\n");
    EXPECT_FALSE(std::filesystem::exists(list_path()));
    EXPECT_EQ(read_file(report_path()), "earlier listing");
  }
}

TEST_F(ConversionRun, MissingDirectoryCreatesNothing) {
  // Unlike a missing list in an existing directory, which ends with 2, a missing directory is a
  // failure of its own, and it comes before the listing is created.
  const ProgramResult result = run_program(work.path(), {board.argument() + "nowhere/"});
  EXPECT_EQ(result.exit_status, 76);
  EXPECT_NE(result.output.find("\r\nPath not found in module QUILLMAR at address "),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(work.path()));
  EXPECT_TRUE(std::filesystem::is_empty(board.path()));
}

TEST_F(ConversionRun, ReadOnlyListingIsRefused) {
  write_file(list_path(), three_records());
  write_file(report_path(), "kept");
  // Mode bits do not hold back root on Linux, so this test counts on an ordinary account.
  ASSERT_EQ(chmod(report_path().c_str(), 0444), 0);
  const ProgramResult result = convert();
  EXPECT_EQ(result.exit_status, 75);
  // The 24 characters are CR LF and the 22 of the message; the address after them varies and is
  // left out.
  EXPECT_EQ(result.output.substr(rec::banner_stream().size(), 24), "\r\nPath/File access error");
  EXPECT_EQ(read_file(report_path()), "kept");
  EXPECT_EQ(read_file(list_path()), three_records());
}

TEST_F(ConversionRun, UsageWithoutArgument) {
  // An argument of spaces alone counts as none, so both runs must print the same usage text and
  // create no listing.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"   "}}) {
    const ProgramResult result = run_program(work.path(), arguments);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.output, rec::banner_stream() +
                                 "\asyntax: QUILLMAR <drive:\\pathtouserlst>\r\n"
                                 "i.e   : QUILLMAR C:\\Bbs\\Gfiles\\\r\n"
                                 "Include Trailing \"\\\" Backslash\r\n"
                                 "Output: USERLIST.TXT (overwritten)\r\n");
    EXPECT_TRUE(std::filesystem::is_empty(work.path()));
  }
}

}  // namespace
}  // namespace quillmar::e2e
