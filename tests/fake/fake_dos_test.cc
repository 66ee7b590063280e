// The fake's own tricky parts: injected failures and their counts, and the
// file semantics tests elsewhere lean on.
#include "fake/fake_dos.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace quillmar {
namespace {

constexpr char user_list[] = "C:\\BBS\\USER.LST";

// The buffer starts as long as the request and is cut to the count the read reports, so a read
// that meets the end of the file gives a shorter string. It expects both halves to succeed, so
// tests of refused reads call dos.read_at directly.
std::string read_at(FakeDos& dos, Handle handle, std::uint32_t position, std::size_t asked) {
  std::string into(asked, '\0');
  const ReadResult result = dos.read_at(handle, position, into);
  EXPECT_EQ(result.seek_error, DosError::none);
  EXPECT_EQ(result.read_error, DosError::none);
  into.resize(result.count);
  return into;
}

TEST(FakeDosFaults, FailsTheNthCallOfAKindAndCountsEveryCall) {
  FakeDos dos;
  dos.add_file(user_list, "abcdef");
  // The 2 counts reads alone, not the open or the seeks, so the first read passes, the second is
  // refused and the third passes again.
  dos.fail(FakeDos::Call::read_at_read, 2, DosError::access_denied, DosError::sharing_violation);
  const Handle handle = dos.open(user_list, Access::read_only).value;

  EXPECT_EQ(read_at(dos, handle, 0, 2), "ab");
  std::array<char, 2> into{};
  EXPECT_EQ(dos.read_at(handle, 2, into).read_error, DosError::access_denied);
  EXPECT_EQ(dos.extended_error(), DosError::sharing_violation);
  EXPECT_EQ(read_at(dos, handle, 2, 2), "cd") << "only the second read fails";

  EXPECT_EQ(dos.call_count(FakeDos::Call::read_at_read), 3u);
  EXPECT_EQ(dos.call_count(FakeDos::Call::read_at_seek), 3u);
  EXPECT_EQ(dos.call_count(FakeDos::Call::open), 1u);
  EXPECT_EQ(dos.total_calls(), 7u);
  // The log holds one line per read_at, not one per half: the open is entry 0, so the refused read
  // is entry 2, with handle 5, position 2 and 2 bytes asked.
  EXPECT_EQ(dos.log()[2], "read_at 5 2 2 -> read access_denied");
}

TEST(FakeDosFaults, NthZeroFailsEveryCallAndExtendedDefaultsToTheError) {
  FakeDos dos;
  dos.fail(FakeDos::Call::create, 0, DosError::write_protected);
  EXPECT_EQ(dos.create("C:\\A").error, DosError::write_protected);
  EXPECT_EQ(dos.create("C:\\B").error, DosError::write_protected);
  EXPECT_EQ(dos.extended_error(), DosError::write_protected);
  // A refused create leaves nothing behind, neither a file nor a record of one.
  EXPECT_FALSE(dos.exists("C:\\A"));
  EXPECT_TRUE(dos.files_created().empty());
}

TEST(FakeDosFaults, FailAnyCountsCallsOfEveryKind) {
  FakeDos dos;
  dos.add_file(user_list, "abc");
  // The fault fits one value of the total only, so the close, as call 4, goes through again.
  dos.fail_any(3, DosError::drive_not_ready);
  const Handle handle = dos.open(user_list, Access::read_write).value;  // call 1
  EXPECT_TRUE(dos.file_length(handle).ok());                            // call 2
  EXPECT_EQ(dos.seek_to_end(handle).error, DosError::drive_not_ready);  // call 3
  EXPECT_TRUE(dos.close(handle) == DosError::none);                     // call 4
  EXPECT_EQ(dos.total_calls(), 4u);
}

TEST(FakeDosFaults, ReadAtIsASeekAndAReadThatFailApart) {
  FakeDos dos;
  dos.add_file(user_list, "0123456789");
  const Handle handle = dos.open(user_list, Access::read_only).value;
  // Both faults wait for the first call of their own kind. The refused seek keeps the read from
  // being entered, so the read's fault is still pending and hits the second read_at.
  dos.fail(FakeDos::Call::read_at_seek, 1, DosError::seek_error);
  dos.fail(FakeDos::Call::read_at_read, 1, DosError::access_denied, DosError::lock_violation);
  std::array<char, 4> into{};

  const ReadResult seek_refused = dos.read_at(handle, 4, into);
  EXPECT_EQ(seek_refused.seek_error, DosError::seek_error);
  EXPECT_EQ(seek_refused.read_error, DosError::none);
  EXPECT_EQ(dos.call_count(FakeDos::Call::read_at_read), 0u) << "no read after a refused seek";

  const ReadResult read_refused = dos.read_at(handle, 4, into);
  EXPECT_EQ(read_refused.seek_error, DosError::none);
  EXPECT_EQ(read_refused.read_error, DosError::access_denied);
  EXPECT_EQ(dos.extended_error(), DosError::lock_violation);

  // Position 8 of 10 bytes leaves two to read, so asking for 4 gives a count of 2 and no error.
  const ReadResult read = dos.read_at(handle, 8, into);
  EXPECT_EQ(read.count, 2u);
  EXPECT_EQ(std::string(into.data(), 2), "89");
  EXPECT_EQ(dos.seek_to_end(handle).value, 10u);
  EXPECT_EQ(dos.log()[1], "read_at 5 4 4 -> seek seek_error");
  EXPECT_EQ(dos.log()[2], "read_at 5 4 4 -> read access_denied");
}

TEST(FakeDosFaults, ShortWriteWritesPartOfTheBytesWithoutAnError) {
  FakeDos dos;
  // The second write may take 3 bytes, so "second" ends as "sec". The caller can tell only from
  // the returned count.
  dos.short_write(2, 3);
  const Handle handle = dos.create("C:\\OUT.TXT").value;
  EXPECT_EQ(dos.write(handle, std::string("first")).value, 5u);
  const auto cut = dos.write(handle, std::string("second"));
  EXPECT_TRUE(cut.ok());
  EXPECT_EQ(cut.value, 3u);
  EXPECT_EQ(dos.file_bytes("C:\\OUT.TXT"), "firstsec");
}

TEST(FakeDosFaults, AFailedCloseStillGivesTheHandleBack) {
  FakeDos dos;
  dos.fail(FakeDos::Call::close, 1, DosError::write_fault);
  const Handle handle = dos.create("C:\\OUT.TXT").value;
  // The fault fits close number 1 only, so the second close passes it and meets the handle that is
  // already gone.
  EXPECT_EQ(dos.close(handle), DosError::write_fault);
  EXPECT_EQ(dos.open_handles(), 0u);
  EXPECT_EQ(dos.close(handle), DosError::invalid_handle);
}

TEST(FakeDosFiles, RefusalsFollowDos) {
  FakeDos dos;
  dos.add_file("C:\\BBS\\LOCKED.LST", "", attribute::read_only);
  dos.add_directory("C:\\BBS\\GFILES");
  // BBS exists because add_file made it, so only the last part is missing here. The next three
  // names break earlier, at a missing directory, a file used as a directory and a missing drive,
  // and give path_not_found.
  EXPECT_EQ(dos.open("C:\\BBS\\NONE.LST", Access::read_write).error, DosError::file_not_found);
  EXPECT_EQ(dos.open("C:\\NONE\\USER.LST", Access::read_write).error, DosError::path_not_found);
  EXPECT_EQ(dos.open("C:\\BBS\\LOCKED.LST\\X", Access::read_only).error, DosError::path_not_found);
  EXPECT_EQ(dos.open("D:\\USER.LST", Access::read_only).error, DosError::path_not_found);
  EXPECT_EQ(dos.open("C:\\BBS\\GFILES", Access::read_only).error, DosError::access_denied);
  EXPECT_EQ(dos.open("C:\\BBS\\LOCKED.LST", Access::write_only).error, DosError::access_denied);
  EXPECT_EQ(dos.create("C:\\BBS\\LOCKED.LST").error, DosError::access_denied);
  EXPECT_EQ(dos.create("C:\\NONE\\NEW.TXT").error, DosError::path_not_found);
  EXPECT_EQ(dos.remove("C:\\BBS\\LOCKED.LST"), DosError::access_denied);
  EXPECT_EQ(dos.remove("C:\\BBS\\GFILES"), DosError::access_denied);
  // Drive numbers count from 1 for A:, with 0 for the current drive, so 4 is D:, which was not
  // added.
  EXPECT_EQ(dos.current_directory(4).error, DosError::invalid_drive);
  EXPECT_EQ(dos.extended_error(), DosError::invalid_drive);
  EXPECT_TRUE(dos.open("c:/bbs/locked.lst", Access::read_only).ok());
}

TEST(FakeDosFiles, WritesCutAndExtendAtThePosition) {
  FakeDos dos;
  dos.add_file("C:\\OUT.TXT", "old content");
  const Handle handle = dos.open("C:\\OUT.TXT", Access::write_only).value;
  EXPECT_EQ(dos.write(handle, std::string("new")).value, 3u);
  // A write of no bytes cuts the file at the handle's position. The write before it left "new
  // content" and the position at 3, so "new" remains.
  EXPECT_EQ(dos.write(handle, std::span<const char>{}).value, 0u);
  EXPECT_EQ(dos.file_bytes("C:\\OUT.TXT"), "new");
  // The read of a write-only handle is refused once its seek has put the
  // handle at 5, past the end.
  std::array<char, 1> into{};
  EXPECT_EQ(dos.read_at(handle, 5, into).read_error, DosError::access_denied);
  dos.write(handle, std::string("!"));
  // The gap from the old end at 3 to the write at 5 is filled with two zero bytes. The length 6 is
  // given because a plain literal would end at the first of them.
  EXPECT_EQ(dos.file_bytes("C:\\OUT.TXT"), std::string("new\0\0!", 6));
}

TEST(FakeDosFiles, CreateEmptiesTheFileItsOpenHandlesShare) {
  FakeDos dos;
  dos.add_file(user_list, "records", attribute::archive);
  const Handle reader = dos.open(user_list, Access::read_only).value;
  const Handle writer = dos.create(user_list).value;
  // The create takes the next handle number but empties the same file the reader has open, so the
  // reader sees length 0 too.
  EXPECT_EQ(writer, reader + 1);
  EXPECT_EQ(dos.attributes(user_list), 0);
  EXPECT_EQ(dos.file_length(reader).value, 0u);
}

TEST(FakeDosFiles, FindListsOrdinaryFilesUnlessAskedForMore) {
  FakeDos dos;
  dos.add_file("C:\\BBS\\user.lst", "12345");
  dos.add_file("C:\\BBS\\HIDDEN.LST", "", attribute::hidden);
  dos.add_file("C:\\BBS\\LOCKED.LST", "", attribute::read_only);
  dos.add_file("C:\\BBS\\SYSTEM.LST", "", attribute::system);
  dos.add_directory("C:\\BBS\\DIR.LST");

  const auto names = [&](std::uint8_t attributes) {
    std::vector<std::string> found;
    // find_next takes no argument; it carries on from the latest find_first.
    for (auto entry = dos.find_first("C:\\BBS\\*.LST", attributes); entry.ok();
         entry = dos.find_next()) {
      found.push_back(entry.value.name);
    }
    return found;
  };
  // Read-only files count as ordinary, while hidden, system and directory entries must be asked
  // for. Names come back upper-cased and sorted, not in the order they were added.
  EXPECT_EQ(names(0), (std::vector<std::string>{"LOCKED.LST", "USER.LST"}));
  EXPECT_EQ(names(attribute::hidden | attribute::directory),
            (std::vector<std::string>{"DIR.LST", "HIDDEN.LST", "LOCKED.LST", "USER.LST"}));
  EXPECT_EQ(dos.find_next().error, DosError::no_more_files);

  const auto first = dos.find_first("C:\\BBS\\USER.LST", 0);
  EXPECT_EQ(first.value.size, 5u);
  // No match in an existing directory and a missing directory give different errors, and after a
  // failed find_first there is nothing for find_next to go on with.
  EXPECT_EQ(dos.find_first("C:\\BBS\\HIDDEN.LST", 0).error, DosError::file_not_found);
  EXPECT_EQ(dos.find_first("C:\\NONE\\*.*", 0).error, DosError::path_not_found);
  EXPECT_EQ(dos.find_next().error, DosError::no_more_files);
}

TEST(FakeDosFiles, RelativeNamesStartInTheCurrentDirectory) {
  FakeDos dos;
  dos.set_current_directory('C', "work");
  const Handle handle = dos.create("USERLIST.TXT").value;
  EXPECT_EQ(dos.close(handle), DosError::none);
  EXPECT_TRUE(dos.exists("C:\\WORK\\USERLIST.TXT"));
  EXPECT_EQ(dos.current_directory(0).value, "WORK");
  // The log keeps the name as it was passed, not the resolved path, and the exists query leaves no
  // line.
  EXPECT_EQ(dos.log(),
            (std::vector<std::string>{"create USERLIST.TXT", "close 5", "current_directory 0"}));
}

TEST(FakeDosConsole, StreamOutputReachesStandardOutputAtTheFlush) {
  FakeDos dos;
  dos.stream_output("a");
  // The direct character overtakes the buffered "a". The later "b" comes after the flush, so it
  // stays in the buffer and out of standard output.
  dos.direct_console_output('!');
  EXPECT_EQ(dos.stdout_bytes(), "!");
  dos.console_flush();
  dos.stream_output("b");
  EXPECT_EQ(dos.stdout_bytes(), "!a");
  EXPECT_EQ(dos.stream_bytes(), "ab");
  EXPECT_EQ(dos.unflushed_stream_bytes(), "b");
  EXPECT_EQ(dos.events(),
            (std::vector<FakeDos::Event>{{FakeDos::Event::Kind::console_flush, 2, 0}}));
}

TEST(FakeDosConsole, TheKeyWaitThrowsAwayKeysTypedBefore) {
  FakeDos dos;
  dos.push_key('x');
  dos.push_key_after_flush('y');
  // The first wait drops "x" and takes "y", which arrives after its flush. The second has no key
  // left to read but is still counted.
  dos.flush_keyboard_and_read_key();
  dos.flush_keyboard_and_read_key();
  EXPECT_EQ(dos.keys_discarded(), "x");
  EXPECT_EQ(dos.keys_read(), "y");
  EXPECT_EQ(dos.key_wait_count(), 2u);
}

TEST(FakeDosConsole, ScrollMovesRowsUpAndBlanksTheBottom) {
  FakeDos dos;
  dos.set_screen(3, 4, 3, 1);
  dos.set_screen_row(1, "top");
  dos.set_screen_row(2, "mid");
  dos.set_screen_row(3, "last");
  // Rows count from 1 and only rows 1 to 2 move: "top" is lost, "mid" goes up padded to the width
  // of 4, and row 3 stays.
  dos.screen_scroll_up(1, 2);
  EXPECT_EQ(dos.screen_row(1), "mid ");
  EXPECT_EQ(dos.screen_row(2), "    ");
  EXPECT_EQ(dos.screen_row(3), "last");
  EXPECT_THROW(dos.screen_put(1, 5, 'x'), std::out_of_range);
}

}  // namespace
}  // namespace quillmar
