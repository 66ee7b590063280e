/*
 * Checks how qualify() turns a file name as written into a full name with drive, root and capital
 * letters, or raises a RunFailure whose number says why it refused. The rows come from cases():
 * hand-written ones first, then two loops that add a row for each forbidden character they cover.
 * The test gives each row a fresh FakeDos set up from that row, so no drive or directory carries
 * over to the next. Name and failure number are checked together, so a refused name must also
 * leave no result.
 */
#include "driver/qualify.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fake/fake_dos.h"

namespace quillmar {
namespace {

// A row describes one outcome: a qualified name with error 0, or an empty name with a nonzero
// error. The drive and directory describe the platform before the call, not what the name itself
// asks for.
struct Case {
  Bytes name;
  Purpose purpose;
  char drive;                      // the current drive; C: always exists
  Bytes directory;                 // its current directory
  Bytes qualified;                 // when it qualifies
  std::uint8_t error;              // when it fails, else 0
  // Last and defaulted, so that only rows about a refusal need to write it. The rooted C:\USER.LST
  // row sets it and still qualifies, because a name from the root does not need the directory.
  bool directory_refused = false;  // the platform cannot give the directory
};

// The purpose decides about wildcards: A*USER.LST is refused for open but kept as written for
// remove.
constexpr Purpose open = Purpose::open;
constexpr Purpose remove = Purpose::remove;
constexpr std::uint8_t bad = number_value(ReportNumber::bad_file_name);
// Expected when a name needs a current directory that the drive cannot give, as D:FOO does when
// only C: exists. D:\FOO starts at the root and qualifies all the same.
constexpr std::uint8_t unavailable = number_value(ReportNumber::device_unavailable);

// "C:\" and thirteen parts of nine characters: 120 characters.
Bytes deep() {
  Bytes name = "C:\\";
  for (int i = 0; i < 13; ++i) name += "AAAAAAAA\\";
  return name;
}

// Some rows fix the order of the checks. D:<FOO reports the missing drive rather than the bad
// character, and CONS: reports a bad name although the directory is refused too. The shaping rows
// split a long part after eight characters and keep three more: LONGDIRECTORY becomes
// LONGDIRE.CTO, and RY is dropped. A dot that comes after such a split is refused.
std::vector<Case> cases() {
  std::vector<Case> table = {
      {"c:\\bbs\\gfiles\\user.lst", open, 'C', "", "C:\\BBS\\GFILES\\USER.LST", 0},
      {"USERLIST.TXT", open, 'C', "WORK", "C:\\WORK\\USERLIST.TXT", 0},
      {"USER.LST", open, 'C', "", "C:\\USER.LST", 0},
      {"C:BBS\\USER.LST", open, 'C', "WORK", "C:\\WORK\\BBS\\USER.LST", 0},
      {"c:user.lst", open, 'D', "X", "C:\\USER.LST", 0},
      {"d:foo", open, 'D', "X", "D:\\X\\FOO", 0},
      {"FOO", open, 'D', "X\\Y", "D:\\X\\Y\\FOO", 0},
      {"D:FOO", open, 'C', "", "", unavailable},
      {"D:<FOO", open, 'C', "", "", unavailable},  // the drive is asked first
      {"D:\\FOO", open, 'C', "", "D:\\FOO", 0},    // from the root, nothing to ask
      {"USER.LST", open, 'C', "", "", unavailable, true},
      {"C:\\USER.LST", open, 'C', "", "C:\\USER.LST", 0, true},
      {"1:\\FOO", open, 'C', "", "1:\\FOO", 0},  // no such drive: for the open to find
      {"1:FOO", open, 'C', "", "", unavailable},
      // The current directory is taken as the platform gives it.
      {"USER.LST", open, 'C', "TMP\\QUILLMAR-RUN", "C:\\TMP\\QUILLMAR-RUN\\USER.LST", 0},
      // Separators.
      {"C:/BBS/USER.LST", open, 'C', "", "C:/BBS/USER.LST", 0},
      {"C:\\BBS/GFILES\\USER.LST", open, 'C', "", "C:\\BBS/GFILES\\USER.LST", 0},
      {"BBS/USER.LST", open, 'C', "WORK", "C:\\WORK\\BBS/USER.LST", 0},
      {"C:\\BBS\\\\USER.LST", open, 'C', "", "C:\\BBS\\USER.LST", 0},
      {"C:\\BBS\\/USER.LST", open, 'C', "", "C:\\BBS\\USER.LST", 0},
      {"C:/\\BBS\\USER.LST", open, 'C', "", "C:/BBS\\USER.LST", 0},
      {"C:\\BBS\\", open, 'C', "", "C:\\BBS\\", 0},
      // Dot parts.
      {"C:\\BBS\\.\\USER.LST", open, 'C', "", "C:\\BBS\\USER.LST", 0},
      {"C:\\BBS\\..\\USER.LST", open, 'C', "", "C:\\USER.LST", 0},
      {"C:\\BBS/..\\USER.LST", open, 'C', "", "C:\\USER.LST", 0},
      {"C:\\BBS\\GFILES\\..\\..\\USER.LST", open, 'C', "", "C:\\USER.LST", 0},
      {"C:\\BBS\\.", open, 'C', "", "C:\\BBS\\", 0},
      {"..\\USER.LST", open, 'C', "BBS\\GFILES", "C:\\BBS\\USER.LST", 0},
      {"C:\\..\\USER.LST", open, 'C', "", "", bad},
      {"..\\..\\USER.LST", open, 'C', "BBS", "", bad},
      {"..\\USER.LST", open, 'C', "", "", bad},
      {"C:\\BBS\\...\\USER.LST", open, 'C', "", "", bad},
      {"C:\\BBS\\.PROFILE", open, 'C', "", "", bad},
      {"C:\\BBS\\. \\USER.LST", open, 'C', "", "", bad},
      // Shaping.
      {"C:\\ABCDEFGH\\USER.LST", open, 'C', "", "C:\\ABCDEFGH\\USER.LST", 0},
      {"C:\\ABCDEFGHI\\USER.LST", open, 'C', "", "C:\\ABCDEFGH.I\\USER.LST", 0},
      {"C:\\LONGDIRECTORY\\USER.LST", open, 'C', "", "C:\\LONGDIRE.CTO\\USER.LST", 0},
      {"C:\\ABCDEFGH.TXT", open, 'C', "", "C:\\ABCDEFGH.TXT", 0},
      {"C:\\BBS\\USER.LSTX", open, 'C', "", "C:\\BBS\\USER.LST", 0},
      {"C:\\BBS.\\USER.", open, 'C', "", "C:\\BBS\\USER", 0},
      {"C:\\BBS\\USER.LST.BAK", open, 'C', "", "", bad},
      {"C:\\BBS\\A..B", open, 'C', "", "", bad},
      {"C:\\BBS\\GFILESUSER.LST", open, 'C', "", "", bad},  // GFILESUS.ER, then a dot
      {"C:\\ABCDEFGHI.", open, 'C', "", "", bad},
      // Characters: spaces and bytes from 128 stay, only a to z change.
      {"C:\\BBS\\ USER.LST", open, 'C', "", "C:\\BBS\\ USER.LST", 0},
      {"C:\\BBS \\USER.LST", open, 'C', "", "C:\\BBS \\USER.LST", 0},
      {"C:\\a!#$%&'(\\)-@^_`{}\\~\x7f\x80\xe4\xff", open, 'C', "",
       "C:\\A!#$%&'(\\)-@^_`{}\\~\x7f\x80\xe4\xff", 0},
      {"\tUSER.LST", open, 'C', "", "", bad},
      {"C:\\BBS\\\tUSER.LST", open, 'C', "", "", bad},
      // Wildcards.
      {"C:\\BBS\\A*USER.LST", open, 'C', "", "", bad},
      {"C:\\BBS\\A*USER.LST", remove, 'C', "", "C:\\BBS\\A*USER.LST", 0},
      {"C:\\BBS\\USER.?ST", open, 'C', "", "", bad},
      {"c:\\bbs\\user.?st", remove, 'C', "", "C:\\BBS\\USER.?ST", 0},
      {"C:\\*\\..\\USER.LST", open, 'C', "", "", bad},
      // Length: of the qualified name, not of the name written.
      {deep() + "ABCDE.FGH", open, 'C', "", deep() + "ABCDE.FGH", 0},
      {deep() + "ABCDEF.GHI", open, 'C', "", "", bad},
      {deep() + "X\\..\\ABCDE.FGHIJ", open, 'C', "", deep() + "ABCDE.FGH", 0},
      {deep() + "ABCDEFGHIJ", open, 'C', "", "", bad},  // ABCDEFGH.IJ
      {"AAAAAAAA\\ABCDE.FGH", open, 'C', deep().substr(3, 107), deep() + "ABCDE.FGH", 0},
      // The limit counts what the name adds, not the current directory
      // before it, however deep.
      {"AAAAAAAA\\ABCDEF.GHI", open, 'C', deep().substr(3, 107), deep() + "ABCDEF.GHI", 0},
      {"USERLIST.TXT", open, 'C', deep().substr(3) + deep().substr(3, 107),
       deep() + deep().substr(3, 108) + "USERLIST.TXT", 0},
      {deep().substr(3) + "ABCDEF.GHI", open, 'C', "WORK", "", bad},
      {"..\\" + deep().substr(3) + "ABCDEF.GHI", open, 'C', "WORK", "", bad},
      {"..\\" + deep().substr(3) + "ABCDE.FGH", open, 'C', "WORK", deep() + "ABCDE.FGH", 0},
      // Device names name no file, whatever the drive.
      {"CONS:", open, 'C', "", "", bad, true},
      {"KYBD:", open, 'C', "", "", bad},
      {"scrn:USER.LST", open, 'C', "", "", bad},
      {"Cons:x", remove, 'C', "", "", bad},
      {"COM1:", open, 'C', "", "", bad},
      {"COM2:", open, 'C', "", "", bad},
      {"lpt1:", open, 'C', "", "", bad},
      {"LPT2:", open, 'C', "", "", bad},
      {"LPT3:USER.LST", open, 'C', "", "", bad},
      {"PIPE:", open, 'C', "", "", bad},
      {"COM1", open, 'C', "", "C:\\COM1", 0},
  };
  // Control characters 0 to 31. Building the string by count keeps the NUL as a real character of
  // the name, where a C string would end at it.
  for (int c = 0; c < 32; ++c) {
    table.push_back({"C:\\BBS\\A" + Bytes(1, static_cast<char>(c)), remove, 'C', "", "", bad});
  }
  // The purpose is remove here as well, so a refusal comes from the character itself and not from
  // the stricter rule for open. Going over a Bytes and not the bare literal leaves out the
  // literal's closing NUL. The colon stands after the drive's own, where it is no longer a drive
  // mark.
  for (const char c : Bytes("\"+,:;<=>[]|")) {
    table.push_back({"C:\\BBS\\A" + Bytes(1, c), remove, 'C', "", "", bad});
  }
  return table;
}

TEST(QualifyTest, QualifiesOrRefusesEachName) {
  for (const Case& row : cases()) {
    FakeDos dos;
    dos.add_drive(row.drive);
    dos.set_current_drive(row.drive);
    dos.set_current_directory(row.drive, row.directory);
    // Only asking for the current directory is made to fail; the drive itself still exists.
    if (row.directory_refused)
      dos.fail(FakeDos::Call::current_directory, 0, DosError::invalid_drive);
    // Stays empty when qualify() throws, since the assignment then does not take place; failing
    // rows rely on that.
    Bytes qualified;
    std::uint8_t failure = 0;
    try {
      qualified = qualify(dos, row.name, row.purpose);
    } catch (const RunFailure& raised) {
      failure = number_value(raised.number());
    }
    // Expectations rather than assertions, so one wrong row does not hide the rows after it; the
    // name written tells which row it was.
    EXPECT_EQ(failure, row.error) << row.name;
    EXPECT_EQ(qualified, row.qualified) << row.name;
  }
}

}  // namespace
}  // namespace quillmar
