// The conversion run over the in-memory platform: the main paths, the
// report's buffer and pending cut, and every failure row of the opens, the
// deletion, reading and writing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "driver/run.h"
#include "errors/run_error.h"
#include "fake/fake_dos.h"
#include "fixtures/board.h"
#include "fixtures/records.h"

namespace quillmar {
namespace {

namespace rec = test;
using Call = FakeDos::Call;

using namespace test;

// Gives each test its own in-memory platform with the board already set up. Tests that need
// several runs build local FakeDos objects and call run on them directly, so they must repeat
// whichever of run_once's checks they want.
class ConversionOverFake : public testing::Test {
 protected:
  ConversionOverFake() { set_up_board(dos); }

  // A prefix in lower case after a space: the run upper-cases it.
  static void set_up_board(FakeDos& dos) { test::set_up_board(dos, " c:\\bbs\\"); }

  // Adds to every run made through it the two conditions that hold on success and failure alike:
  // no handle is left open and the process state is returned. They are EXPECT checks because
  // gtest's ASSERT macros cannot be used in a function that returns a value.
  int run_once() {
    const int status = run(dos);
    EXPECT_EQ(dos.open_handles(), 0u) << "a channel was left open";
    EXPECT_FALSE(dos.state_taken()) << "the process state was not given back";
    return status;
  }

  // What standard output got after the banner.
  std::string after_banner() const {
    // Call it after a run. The min keeps substr from throwing when the output is shorter than the
    // banner; the check for the banner has then already failed the test, and the result is empty.
    const std::string& out = dos.stdout_bytes();
    EXPECT_TRUE(out.starts_with(rec::banner_stream()));
    return out.substr(std::min(out.size(), rec::banner_stream().size()));
  }

  FakeDos dos;
};

// The report expected for records(count): the same four one-letter fields, numbered from 1. With a
// one-digit number a block is 229 + 4 = 233 bytes, so two make 466 and three make 699.
std::string blocks(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += rec::block(" " + std::to_string(i) + " ", "A", "B", "C", "D");
  return text;
}

// The records are identical and carry no number; the numbers in blocks come from their position in
// the list. Each record is 2089 bytes long, so the third starts at offset 4178.
std::string records(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += rec::record("A", "B", "C", "D");
  return bytes;
}

TEST_F(ConversionOverFake, ThreeRecordsEndToEnd) {
  dos.add_file(list_name, records(3));
  EXPECT_EQ(run_once(), 0);
  // The percentages are bytes read over list length: 2089 of 6267 is 33.3 and shows as 33, then
  // 4178 of 6267 is 66.7 and shows as 67.
  EXPECT_EQ(after_banner(), "Reading :      -  33% 1  67% 2 100% 3 \r\n");
  EXPECT_EQ(dos.file_bytes(report_name), blocks(3));
  EXPECT_EQ(blocks(3).size(), 699u);
  // A list that has records must survive the conversion unchanged; deletion is for a list of zero
  // bytes.
  EXPECT_EQ(dos.file_bytes(list_name), records(3));
  // One write per 512 bytes of report, and the cut before the first.
  EXPECT_EQ(dos.call_count(Call::write), 1u + 2u);
}

TEST_F(ConversionOverFake, EndTestsReadEachRecordOnceAndMeasureTheLengthEveryTurn) {
  // The 200 bytes of the third record reach past its last field, which starts at offset 136, so
  // the short record still converts and the run ends with 0.
  dos.add_file(list_name, records(2) + records(1).substr(0, 200));
  EXPECT_EQ(run_once(), 0);
  EXPECT_EQ(dos.call_count(Call::read_at_read), 3u);
  // The zero test, the list length, then one per turn that ends by length
  // (the short read ends the loop by the end-of-file test before measuring).
  EXPECT_EQ(dos.call_count(Call::file_length), 2u + 3u);
}

TEST_F(ConversionOverFake, ReportBufferGoesOutOnlyWhenFullAndAtClose) {
  // Two whole blocks are 466 bytes; a third makes 699: one 512-byte block
  // goes out during the third record, the rest at the close.
  dos.add_file(list_name, records(3));
  // The earlier report is longer than the 699 new bytes, so there is an old tail that the cut has
  // to remove.
  dos.add_file(report_name, std::string(1000, 'x'));
  EXPECT_EQ(run_once(), 0);
  const std::vector<std::string>& log = dos.log();
  std::vector<std::string> writes;
  for (const std::string& line : log) {
    // The last word of a write's log line is its byte count, so the list that results shows the
    // sizes in the order they were written.
    if (line.starts_with("write ")) writes.push_back(line.substr(line.rfind(' ') + 1));
  }
  // The 0 is the cut: a DOS write of zero bytes sets the file's length to the current position.
  // After it come one full buffer and the remaining 699 - 512 = 187 bytes.
  EXPECT_EQ(writes, (std::vector<std::string>{"0", "512", "187"}));
}

TEST_F(ConversionOverFake, EmptyAndMissingListsAreRemoved) {
  for (const bool exists : {false, true}) {
    FakeDos fresh;
    set_up_board(fresh);
    // The earlier report is there to show that a run without records ends before the report is
    // cut: its bytes must be the same afterwards.
    fresh.add_file(report_name, "earlier");
    if (exists) fresh.add_file(list_name, "");
    EXPECT_EQ(run(fresh), 2);
    EXPECT_EQ(fresh.stdout_bytes(), rec::banner_stream() + "C:\\BBS\\USER.LST zero bytes\r\n");
    EXPECT_FALSE(fresh.exists(list_name));
    EXPECT_EQ(fresh.file_bytes(report_name), "earlier");
    // A missing list is created on the way and then found empty and deleted, like one that was
    // there from the start. The report already exists, so the one file created is the list.
    EXPECT_EQ(fresh.files_created().size(), exists ? 0u : 1u);
    EXPECT_EQ(fresh.open_handles(), 0u);
  }
}

// The platform gives the typed host directory out under a DOS name of any
// depth: the list lies there, and the console shows the prefix as typed.
TEST_F(ConversionOverFake, TypedHostDirectoryIsWhereTheListLies) {
  // The directory name comes to 2 + 20 * 13 + 1 = 263 characters, so a buffer sized for an
  // ordinary DOS path could not hold it.
  Bytes deep = "C:";
  for (int i = 0; i < 20; ++i) deep += "\\LONGDIRE.CTO";
  deep += "\\";
  for (const bool empty : {false, true}) {
    FakeDos fresh;
    set_up_board(fresh);
    // Replaces the command tail that set_up_board gave. The leading spaces must be dropped, and
    // the space inside the name must stay part of the prefix.
    fresh.set_command_tail("  ../Bbs Files/");
    fresh.set_typed_directory("../Bbs Files/", deep);
    fresh.add_file(deep + "USER.LST", empty ? "" : records(1));
    // A decoy in the board's usual directory. With its two records, a run that read it would show
    // two progress steps and write two blocks, and the last check of the loop shows that it was
    // not touched.
    fresh.add_file(list_name, records(2));
    EXPECT_EQ(run(fresh), empty ? 2 : 0) << fresh.stdout_bytes();
    EXPECT_EQ(fresh.stdout_bytes(),
              rec::banner_stream() + (empty ? "../BBS FILES/USER.LST zero bytes\r\n"
                                            : "Reading :      - 100% 1 \r\n"));
    EXPECT_EQ(fresh.files_removed(),
              empty ? std::vector<Bytes>{deep + "USER.LST"} : std::vector<Bytes>{});
    // With an empty list the report is never created, so the platform has no bytes for it at all,
    // which is different from an empty file.
    EXPECT_EQ(fresh.file_bytes(report_name),
              empty ? std::nullopt : std::optional<Bytes>(blocks(1)));
    EXPECT_EQ(fresh.file_bytes(list_name), records(2));
  }
}

// Cuts the second record at each side of every field boundary. A field decodes as soon as the byte
// at its own offset is there, so 37 bytes fail the field at offset 37, while 38 bytes pass it and
// fail at the next one, offset 74. Lines written before the failing field stay in the report.
TEST_F(ConversionOverFake, ShortRecordKeepsTheLinesBeforeTheFailingField) {
  struct Case {
    std::size_t remainder;
    std::size_t lines_kept;  // lines of the short record's block
  };
  // The offset of the failure report for each number of lines kept: each
  // field's decoding is its own place in the program.
  std::map<std::size_t, std::string> offsets;
  // The cases come in pairs, the smallest and the largest remainder tried for each count of kept
  // lines. The later check that one field has one offset relies on at least two cases per count.
  for (const Case c : {Case{1, 0}, Case{37, 0}, Case{38, 3}, Case{74, 3}, Case{75, 4}, Case{105, 4},
                       Case{106, 5}, Case{136, 5}, Case{137, 8}, Case{200, 8}}) {
    FakeDos fresh;
    set_up_board(fresh);
    fresh.add_file(list_name, records(1) + rec::record("E", "F", "G", "H").substr(0, c.remainder));
    const int status = run(fresh);
    // A field whose characters lie past the end of the record is empty.
    const auto field = [&](std::size_t offset, const char* text) {
      // The field's character follows the byte at its offset. With 38 bytes the field at 37
      // decodes but its character at 38 is missing, so its text is empty; with 39 or more it would
      // be there.
      return c.remainder > offset + 1 ? text : "";
    };
    const std::string block =
        rec::block(" 2 ", field(37, "E"), field(74, "F"), field(105, "G"), field(136, "H"));
    std::size_t end = 0;
    // Moves end just past the line break of each kept line. For three lines it stops after the
    // third break, and for none it stays 0, so that nothing of the second block is expected.
    for (std::size_t line = 0; line < c.lines_kept; ++line) end = block.find("\r\n", end) + 2;
    EXPECT_EQ(fresh.file_bytes(report_name), blocks(1) + block.substr(0, end)) << c.remainder;
    EXPECT_EQ(fresh.open_handles(), 0u);
    // Eight lines mean that all four fields decoded, so the run succeeds and there is no failure
    // report to take apart.
    if (c.lines_kept == 8) {
      EXPECT_EQ(status, 0) << c.remainder;
      continue;
    }
    EXPECT_EQ(status, number_value(ReportNumber::illegal_function_call)) << c.remainder;
    const std::string report = "\r\nIllegal function call in module QUILLMAR at address 1234:";
    const Bytes& out = fresh.stdout_bytes();
    const std::size_t at = out.rfind(report);
    // Must stop the test here: the next line adds to this position, and npos would wrap round to a
    // meaningless one.
    ASSERT_NE(at, Bytes::npos) << c.remainder;
    const std::string offset = out.substr(at + report.size());
    ASSERT_EQ(offset.size(), 6u) << offset;
    // What follows the segment is four upper-case hexadecimal digits and the line break, six
    // characters in all. A first foreign character at index 4 proves the four digits.
    EXPECT_EQ(offset.find_first_not_of("0123456789ABCDEF"), 4u) << offset;
    EXPECT_TRUE(offset.ends_with("\r\n"));
    // emplace leaves an existing entry alone. The first case for a count of lines records its
    // offset, and the second gets that entry back to be compared with its own.
    const auto [known, fresh_offset] = offsets.emplace(c.lines_kept, offset);
    EXPECT_TRUE(fresh_offset || known->second == offset) << "one field, two offsets";
  }
  // Four fields that can fail, four places.
  std::set<std::string> distinct;
  for (const auto& [lines, offset] : offsets) distinct.insert(offset);
  // The map has one entry for each of the line counts 0, 3, 4 and 5. The set merges equal offsets,
  // so a size of 4 shows that no two fields share a place.
  EXPECT_EQ(distinct.size(), 4u);
}

TEST_F(ConversionOverFake, FailedRunWritesTheFirstBlockDuringTheRunAndTheRestAtTheClose) {
  // A failure in the middle of the third record's block leaves 466 + 123
  // bytes written; 512 of them reach the disk during the run.
  const std::string third = rec::record("A", "B", "C", "D");
  // 100 bytes hold the fields at offsets 37 and 74 but not the one at 105, so the failure comes
  // after four lines of the third block.
  dos.add_file(list_name, records(2) + third.substr(0, 100));
  EXPECT_EQ(run_once(), number_value(ReportNumber::illegal_function_call));
  const Bytes report = *dos.file_bytes(report_name);
  EXPECT_EQ(report, blocks(2) + rec::block(" 3 ", "A", "B", "C", "D").substr(0, 77 + 16 + 15 + 15));
  // The cut and the first block go out while the third record is converted,
  // before its failing field; the rest at the close after the failure.
  const std::vector<std::string>& log = dos.log();
  // Gives the index of the first matching log line, or the size of the log when none matches. The
  // chain of comparisons below ends with rest below log.size(), which proves that all four lines
  // were found.
  const auto first = [&](const std::function<bool(const std::string&)>& is) {
    return static_cast<std::size_t>(std::ranges::find_if(log, is) - log.begin());
  };
  const std::size_t third_read = first([](const std::string& l) {
    return l.starts_with("read_at ") && l.find(" 4178 ") != std::string::npos;
  });
  const std::size_t block =
      first([](const std::string& l) { return l.starts_with("write ") && l.ends_with(" 512"); });
  // The size left after the first block: 466 + 123 - 512 = 77. The leading space makes the whole
  // number match, not just the end of a longer one.
  const std::string rest_write = " " + std::to_string(report.size() - 512);
  const std::size_t rest = first(
      [&](const std::string& l) { return l.starts_with("write ") && l.ends_with(rest_write); });
  // Handle 5 is the list, the first file opened.
  const std::size_t list_closed = first([](const std::string& l) { return l == "close 5"; });
  EXPECT_LT(third_read, block);
  EXPECT_LT(block, list_closed);
  EXPECT_LT(list_closed, rest) << "the channels close in order: the list, then the report";
  EXPECT_LT(rest, log.size());
  // The cut, the full block of 512 and the rest of 77 bytes.
  EXPECT_EQ(dos.call_count(Call::write), 3u);
}

// A buffer filled to its last byte is written out only when a further byte
// comes: two blocks of exactly 512 bytes, then a record too short for its
// first field, and nothing reaches the disk before the close.
TEST_F(ConversionOverFake, FullBufferWaitsForTheNextByte) {
  // Each block is 229 bytes and its fields: 27 bytes of fields make 256.
  const std::string name(24, 'N');
  // The 30 trailing bytes end before offset 37, so the third record fails without adding a byte to
  // the report.
  dos.add_file(list_name, rec::record(name, "B", "C", "D") + rec::record(name, "B", "C", "D") +
                              std::string(30, 'x'));
  dos.add_file(report_name, "earlier");
  EXPECT_EQ(run_once(), number_value(ReportNumber::illegal_function_call));
  const std::string both =
      rec::block(" 1 ", name, "B", "C", "D") + rec::block(" 2 ", name, "B", "C", "D");
  // The premise of the test: if the layout of a block changes, the buffer is no longer exactly
  // full and the name's length has to be worked out again.
  ASSERT_EQ(both.size(), 512u);
  EXPECT_EQ(dos.file_bytes(report_name), both);
  const std::vector<std::string>& log = dos.log();
  const auto third_read = std::ranges::find_if(log, [](const std::string& l) {
    return l.starts_with("read_at ") && l.find(" 4178 ") != std::string::npos;
  });
  const auto block = std::ranges::find_if(
      log, [](const std::string& l) { return l.starts_with("write ") && l.ends_with(" 512"); });
  // Without this check a missing write would give the end iterator, which lies after third_read
  // and would let the comparison below pass.
  ASSERT_NE(block, log.end());
  EXPECT_LT(third_read, block) << "the full buffer went out before a byte came for it";
}

// --- Failure rows ---

struct FailureRow {
  // Also becomes the suffix of the test's name, so it must be unique among the rows and consist of
  // letters and digits.
  const char* name;
  // Runs on the platform after the fixture has set up the board, so a row states just what differs
  // from a normal run.
  std::function<void(FakeDos&)> setup;
  ReportNumber error;
  // gtest finds this by argument-dependent lookup when it prints a parameter; otherwise it would
  // dump the raw bytes of the struct.
  friend void PrintTo(const FailureRow& row, std::ostream* out) { *out << row.name; }
};

class FailureRowTest : public ConversionOverFake, public testing::WithParamInterface<FailureRow> {};

TEST_P(FailureRowTest, EndsWithItsErrorAndClosesEverything) {
  GetParam().setup(dos);
  // Taken after the setup and before the run, so it is the list as the run finds it. A list with
  // content must come through every failure unchanged; an empty or missing one is exempt, since
  // the run may create or delete it.
  const std::optional<Bytes> list_before = dos.file_bytes(list_name);
  const int status = run_once();
  EXPECT_EQ(status, number_value(GetParam().error));
  const std::string& out = dos.stdout_bytes();
  EXPECT_NE(out.find(" in module QUILLMAR at address 1234:"), std::string::npos) << out;
  if (list_before && !list_before->empty()) {
    EXPECT_EQ(dos.file_bytes(list_name), list_before);
  }
}

FailureRow row(const char* name, std::function<void(FakeDos&)> setup, ReportNumber error) {
  return FailureRow{name, std::move(setup), error};
}

// Three records take the run past the test for zero bytes and on to the report. Since the list
// exists, the first create call in such a row is the report's, and the second open is the report's
// too.
const auto with_list = [](FakeDos& dos) { dos.add_file(list_name, records(3)); };

INSTANTIATE_TEST_SUITE_P(
    Rows, FailureRowTest,
    testing::Values(
        row(
            "MissingDirectory", [](FakeDos& d) { d.set_command_tail("C:\\NOWHERE\\"); },
            ReportNumber::path_not_found),
        row(
            "CreateRefusedNoEntry",
            [](FakeDos& d) {
              // The second code is the more detailed reason behind the plain one. Here it turns
              // access denied into too many files; the CreateRefused row below has the same plain
              // code alone and gets a path/file access error.
              d.fail(Call::create, 1, DosError::access_denied, DosError::cannot_make_entry);
            },
            ReportNumber::too_many_files),
        row(
            "CreateRefusedOldDos",
            [](FakeDos& d) {
              // DOS 2 has no call for the detailed reason, which came with DOS 3.0, so under 2.10
              // a plain access denied at creation is reported as too many files.
              d.set_version({2, 10});
              d.fail(Call::create, 1, DosError::access_denied);
            },
            ReportNumber::too_many_files),
        row(
            "CreateRefused", [](FakeDos& d) { d.fail(Call::create, 1, DosError::access_denied); },
            ReportNumber::path_file_access_error),
        row(
            "CreateOtherFailure",
            [](FakeDos& d) { d.fail(Call::create, 1, DosError::too_many_open_files); },
            ReportNumber::path_file_access_error),
        row(
            "ListIsADirectory", [](FakeDos& d) { d.add_directory(list_name); },
            ReportNumber::path_file_access_error),
        row(
            "ListSharingViolation",
            [](FakeDos& d) {
              with_list(d);
              d.fail(Call::open, 0, DosError::access_denied, DosError::sharing_violation);
            },
            ReportNumber::permission_denied),
        row(
            "ListNoHandle",
            [](FakeDos& d) {
              with_list(d);
              // The same DOS error has a different result for each file: running out of handles is
              // a path/file access error at the list, but too many files at the report, as
              // ReportNoHandle shows.
              d.fail(Call::open, 1, DosError::too_many_open_files);
            },
            ReportNumber::path_file_access_error),
        row(
            "ListDriveNotReady",
            [](FakeDos& d) {
              with_list(d);
              d.fail(Call::open, 1, DosError::drive_not_ready);
            },
            ReportNumber::disk_not_ready),
        row(
            "ReportReadOnly",
            [](FakeDos& d) {
              with_list(d);
              d.add_file(report_name, "kept", attribute::read_only);
            },
            ReportNumber::path_file_access_error),
        row(
            "ReportIsADirectory",
            [](FakeDos& d) {
              with_list(d);
              d.add_directory(report_name);
            },
            ReportNumber::path_file_access_error),
        row(
            "ReportSharingViolation",
            [](FakeDos& d) {
              with_list(d);
              d.fail(Call::open, 2, DosError::access_denied, DosError::sharing_violation);
            },
            ReportNumber::permission_denied),
        row(
            "ReportNoHandle",
            [](FakeDos& d) {
              with_list(d);
              d.fail(Call::open, 2, DosError::too_many_open_files);
            },
            ReportNumber::too_many_files),
        row(
            "ReportCreateRefused",
            [](FakeDos& d) {
              with_list(d);
              d.fail(Call::create, 1, DosError::access_denied);
            },
            ReportNumber::path_file_access_error),
        row(
            "ReportCreateNoEntry",
            [](FakeDos& d) {
              with_list(d);
              d.fail(Call::create, 1, DosError::access_denied, DosError::cannot_make_entry);
            },
            ReportNumber::too_many_files),
        row(
            "ReportCreateOther",
            [](FakeDos& d) {
              with_list(d);
              d.fail(Call::create, 1, DosError::too_many_open_files);
            },
            ReportNumber::too_many_files),
        row(
            "ReportWriteProtected",
            [](FakeDos& d) {
              with_list(d);
              d.fail(Call::create, 1, DosError::write_protected);
            },
            ReportNumber::permission_denied),
        row(
            "HiddenEmptyList", [](FakeDos& d) { d.add_file(list_name, "", attribute::hidden); },
            ReportNumber::file_not_found),
        row(
            "ReadOnlyEmptyList",
            [](FakeDos& d) { d.add_file(list_name, "", attribute::read_only); },
            ReportNumber::path_file_access_error),
        row(
            "RemoveRefusedOtherwise",
            [](FakeDos& d) {
              d.add_file(list_name, "");
              // The list is empty here, so the run gets as far as deleting it. A refusal with path
              // not found is reported as file not found, while the read-only list above gives a
              // path/file access error.
              d.fail(Call::remove, 1, DosError::path_not_found);
            },
            ReportNumber::file_not_found),
        row(
            "LengthRefused",
            [](FakeDos& d) {
              with_list(d);
              // Calls 1 and 2 are the zero test and the list length, so the third is the first
              // measurement inside the reading loop.
              d.fail(Call::file_length, 3, DosError::invalid_function);
            },
            ReportNumber::bad_record_number),
        row(
            "SeekRefused",
            [](FakeDos& d) {
              with_list(d);
              d.fail(Call::read_at_seek, 2, DosError::invalid_handle);
            },
            ReportNumber::bad_record_number),
        row(
            "ReadRefused",
            [](FakeDos& d) {
              with_list(d);
              d.fail(Call::read_at_read, 1, DosError::access_denied);
            },
            ReportNumber::path_file_access_error),
        row(
            "ReadLockViolation",
            [](FakeDos& d) {
              with_list(d);
              d.fail(Call::read_at_read, 1, DosError::access_denied, DosError::lock_violation);
            },
            ReportNumber::permission_denied),
        row(
            "ReadLockViolationOldDos",
            [](FakeDos& d) {
              with_list(d);
              // The detailed code is set as in the row above, but under 2.11 it has no effect, and
              // the result falls back from permission denied to the plain path/file access error.
              d.set_version({2, 11});
              d.fail(Call::read_at_read, 1, DosError::access_denied, DosError::lock_violation);
            },
            ReportNumber::path_file_access_error),
        row(
            "ReadDataError",
            [](FakeDos& d) {
              with_list(d);
              d.fail(Call::read_at_read, 2, DosError::data_error);
            },
            ReportNumber::device_io_error),
        row(
            "DiskFullAtClose",
            [](FakeDos& d) {
              with_list(d);
              // Write 1 is the cut, write 2 the block of 512 and write 3 the 187 bytes at the
              // close. Taking 100 of the 187 makes the disk full at the very end.
              d.short_write(3, 100);
            },
            ReportNumber::disk_full),
        row(
            "WriteRefused",
            [](FakeDos& d) {
              with_list(d);
              // The second write is the full block, which goes out while records are still being
              // converted; the row after this one fails the third write, at the close.
              d.fail(Call::write, 2, DosError::access_denied);
            },
            ReportNumber::path_file_access_error),
        row(
            "WriteSharingViolation",
            [](FakeDos& d) {
              with_list(d);
              d.fail(Call::write, 3, DosError::access_denied, DosError::sharing_violation);
            },
            ReportNumber::permission_denied),
        row(
            "CutRefused",
            [](FakeDos& d) {
              with_list(d);
              // The first write is the cut of zero bytes, so a refusal there must be reported even
              // though no data was being written.
              d.fail(Call::write, 1, DosError::access_denied);
            },
            ReportNumber::path_file_access_error),
        row(
            "MoveToEndRefused",
            [](FakeDos& d) {
              with_list(d);
              d.fail(Call::seek_to_end, 1, DosError::invalid_handle);
            },
            ReportNumber::bad_record_number)),
    [](const testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.name); });

// A listing that is the list itself (a second name of the same file) would
// cut the list at its first write-out: it is refused before anything is
// written.
TEST_F(ConversionOverFake, ListingThatIsTheListIsRefused) {
  dos.add_directory("C:\\WORK");
  dos.add_file(list_name, records(3));
  // Both names now lead to one file, so comparing the paths alone would not reveal that the report
  // is the list.
  dos.add_link(report_name, list_name);
  EXPECT_EQ(run_once(), number_value(ReportNumber::path_file_access_error));
  EXPECT_EQ(dos.file_bytes(list_name), records(3));
  // Counts the zero-byte cut as well: that write alone would already have emptied the list.
  EXPECT_EQ(dos.call_count(Call::write), 0u);
  EXPECT_NE(after_banner().find("\r\nPath/File access error in module QUILLMAR at address "),
            std::string::npos);
}

// The board writes into the empty list between its measure and its deletion:
// the deletion is refused, and the list keeps what was written.
TEST_F(ConversionOverFake, EmptyListWrittenBeforeItsDeletionStays) {
  dos.add_file(list_name, "");
  // The hook adds content at the first close, after the run has measured zero bytes. The deletion
  // must therefore not rely on the earlier measurement.
  dos.on_close(1, [this] { dos.add_file(list_name, "board"); });
  EXPECT_EQ(run_once(), number_value(ReportNumber::path_file_access_error));
  EXPECT_EQ(dos.file_bytes(list_name), "board");
  // The message for an empty list must not appear, because the list was neither empty any more nor
  // deleted.
  EXPECT_EQ(after_banner().find("zero bytes"), std::string::npos);
}

TEST_F(ConversionOverFake, DiskFullKeepsTheBytesThatWereWritten) {
  dos.add_file(list_name, records(3));
  dos.short_write(2, 100);  // the first block of 512: only 100 reach the disk
  EXPECT_EQ(run_once(), number_value(ReportNumber::disk_full));
  // The cut was write 1, so the short write is the first block, and its 100 bytes are all that the
  // report keeps; the 187 bytes still due at the close are dropped.
  EXPECT_EQ(dos.file_bytes(report_name), blocks(3).substr(0, 100));
  // The short write closed the report; nothing more was written to it.
  EXPECT_EQ(dos.call_count(Call::write), 2u);
}

TEST_F(ConversionOverFake, FailureWhileClosingAfterAFailureReplacesTheLastOne) {
  const std::string third = rec::record("A", "B", "C", "D");
  // Ten bytes fail at the first field. By then the buffer holds the 466 bytes of two blocks, too
  // few to be written out, so the first data reaches the disk at the close.
  dos.add_file(list_name, records(2) + third.substr(0, 10));
  dos.short_write(2, 5);  // the write-out at the end-of-run close, after the cut
  // The exit status is that of the later failure, though both are reported on the console in the
  // order they happened.
  EXPECT_EQ(run_once(), number_value(ReportNumber::disk_full));
  const std::string out = after_banner();
  const std::size_t first = out.find("\r\nIllegal function call in module QUILLMAR at address ");
  const std::size_t second = out.find("\r\nDisk full in module QUILLMAR at address ");
  EXPECT_NE(first, std::string::npos);
  EXPECT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
}

TEST_F(ConversionOverFake, SameOperationFailsAtTheSameOffset) {
  std::string locations[2];
  for (std::string& location : locations) {
    FakeDos fresh;
    // The pointer difference is the index of the run, 0 or 1, so the program is loaded at segment
    // 2000 and then at 2001, both hexadecimal.
    fresh.set_load_segment(static_cast<std::uint16_t>(0x2000 + (&location - locations)));
    fresh.set_command_tail("C:\\NOWHERE\\");
    run(fresh);
    const std::string& out = fresh.stdout_bytes();
    // Skips the 12 characters of the searched text and takes the 9 of the address: four for the
    // segment, a colon and four for the offset.
    location = out.substr(out.find(" at address ") + 12, 9);
  }
  EXPECT_NE(locations[0].substr(0, 4), locations[1].substr(0, 4));
  // From index 4 on the text is the colon and the offset. It must not depend on where the program
  // is loaded, so that a failure can be recognised from one run to the next.
  EXPECT_EQ(locations[0].substr(4), locations[1].substr(4));
}

TEST_F(ConversionOverFake, UsageTouchesNoFile) {
  dos.set_command_tail("    ");
  EXPECT_EQ(run_once(), 2);
  // A tail of nothing but spaces counts as no argument. The empty log shows that the run ended
  // before any logged file call.
  EXPECT_TRUE(dos.log().empty());
  // The bell is expected in two places: here in the direct output and again at the start of the
  // usage text on standard output.
  EXPECT_EQ(dos.direct_bytes(), "\a");
  EXPECT_EQ(after_banner(),
            "\asyntax: QUILLMAR <drive:\\pathtouserlst>\r\ni.e   : QUILLMAR C:\\Bbs\\Gfiles\\\r\n"
            "Include Trailing \"\\\" Backslash\r\nOutput: USERLIST.TXT (overwritten)\r\n");
}

TEST_F(ConversionOverFake, StartUpChecks) {
  // One step below the oldest version accepted. The run must end before it takes over the process
  // state and before the banner, so the whole output is compared, not what follows the banner.
  dos.set_version({2, 0});
  EXPECT_EQ(run(dos), 1);
  EXPECT_EQ(dos.stdout_bytes(), "\r\nRequires DOS 2.10 or later\r\n");
  EXPECT_EQ(dos.take_over_count(), 0u);

  // A version before 2 is handled apart from 2.0: the run ends with 0 and prints nothing, not even
  // the message about the required version.
  FakeDos ancient;
  ancient.set_version({1, 25});
  EXPECT_EQ(run(ancient), 0);
  EXPECT_EQ(ancient.stdout_bytes(), "");
}

}  // namespace
}  // namespace quillmar
