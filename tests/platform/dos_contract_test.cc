// What the program relies on from any Dos, held against the host and the
// in-memory fake alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/dos_world.h"

namespace quillmar::test {
namespace {

// Each test runs once for each world, so an expectation written here binds the host and the fake
// alike. Names given to the helpers are relative to the world's directory. Starting files and
// final bytes go through world_, not dos(), so what the Dos calls did is checked against what the
// world itself reports.
class DosContract : public ::testing::TestWithParam<WorldKind> {
 protected:
  // Tests count on a world that starts empty: the search tests compare whole lists of names, and
  // the handle test expects 5 for its first file.
  void SetUp() override { world_ = GetParam().make(); }

  Dos& dos() { return world_->dos(); }
  std::string name(std::string_view relative) { return world_->name(relative); }

  // EXPECT and not ASSERT, because gtest's ASSERT macros need a function returning void. After a
  // failed open the test therefore goes on with whatever handle value came back.
  Handle open(std::string_view relative, Access access) {
    const auto opened = dos().open(name(relative), access);
    EXPECT_EQ(opened.error, DosError::none) << relative;
    return opened.value;
  }

  // The string is the buffer and its size is the request. It is cut to the count that arrived, so
  // a short read shows up as a shorter string and not as trailing zero bytes.
  std::string read_at(Handle handle, std::uint32_t position, std::size_t count) {
    std::string bytes(count, '\0');
    const ReadResult got = dos().read_at(handle, position, bytes);
    EXPECT_EQ(got.seek_error, DosError::none);
    EXPECT_EQ(got.read_error, DosError::none);
    bytes.resize(got.count);
    return bytes;
  }

  std::vector<std::string> found_names(std::string_view pattern, std::uint8_t attributes) {
    std::vector<std::string> names;
    // find_next() takes no argument: the search under way is state of the Dos, so nothing in this
    // loop may start another one. The loop ends at the first error of whatever kind, so a search
    // that finds nothing gives an empty list.
    for (auto found = dos().find_first(name(pattern), attributes); found.ok();
         found = dos().find_next()) {
      names.push_back(found.value.name);
    }
    // The order in which entries come is not part of the contract. Expected lists must therefore
    // be written in sorted order.
    std::ranges::sort(names);
    return names;
  }

  std::unique_ptr<DosWorld> world_;
};

TEST_P(DosContract, ReadAtTheEndComesShortWithoutError) {
  world_->make_file("DATA.BIN", "0123456789");
  const Handle h = open("DATA.BIN", Access::read_only);
  EXPECT_EQ(read_at(h, 0, 6), "012345");
  // Bytes 6 to 11 are asked for and the file ends after 9, so four come back.
  EXPECT_EQ(read_at(h, 6, 6), "6789");
}

TEST_P(DosContract, ReadAtOrPastTheEndGivesNothing) {
  world_->make_file("DATA.BIN", "0123456789");
  const Handle h = open("DATA.BIN", Access::read_only);
  std::array<char, 4> buffer{};
  // 10 is the length itself, 11 the first position beyond it, 100000 far outside. Seeking there is
  // no error; a count of 0 is the sign of the end.
  for (const std::uint32_t position : {10u, 11u, 100000u}) {
    const ReadResult result = dos().read_at(h, position, buffer);
    EXPECT_EQ(result.seek_error, DosError::none) << position;
    EXPECT_EQ(result.read_error, DosError::none) << position;
    EXPECT_EQ(result.count, 0u) << position;
  }
}

TEST_P(DosContract, ReadAtLeavesThePositionAfterWhatItRead) {
  world_->make_file("DATA.BIN", "0123456789");
  const Handle h = open("DATA.BIN", Access::read_write);
  std::array<char, 3> buffer{};
  // Three bytes from position 2 leave the handle at 5, so the write below replaces "56" and the
  // rest of the file stands.
  const ReadResult result = dos().read_at(h, 2, buffer);
  EXPECT_EQ(result.count, 3u);
  EXPECT_EQ(std::string(buffer.data(), 3), "234");
  EXPECT_EQ(dos().write(h, std::string("ab")).value, 2u);
  EXPECT_EQ(dos().close(h), DosError::none);
  EXPECT_EQ(world_->read_file("DATA.BIN"), "01234ab789");
}

TEST_P(DosContract, FileLengthLeavesThePosition) {
  world_->make_file("DATA.BIN", "0123456789");
  const Handle h = open("DATA.BIN", Access::read_write);
  ASSERT_EQ(read_at(h, 0, 3), "012");
  // A host may measure by seeking to the end and back. The "x" written next shows that the
  // position was restored: it must land at 3, where the read stopped, and not at 10.
  const auto length = dos().file_length(h);
  EXPECT_EQ(length.error, DosError::none);
  EXPECT_EQ(length.value, 10u);
  EXPECT_EQ(dos().write(h, std::string("x")).value, 1u);
  // The "x" replaced a byte, so the end is still 10 and the "y" makes the file eleven bytes long.
  EXPECT_EQ(dos().seek_to_end(h).value, 10u);
  EXPECT_EQ(dos().write(h, std::string("y")).value, 1u);
  EXPECT_EQ(dos().close(h), DosError::none);
  EXPECT_EQ(world_->read_file("DATA.BIN"), "012x456789y");
}

TEST_P(DosContract, ZeroByteWriteCutsAtThePosition) {
  world_->make_file("DATA.BIN", "0123456789");
  const Handle h = open("DATA.BIN", Access::read_write);
  ASSERT_EQ(read_at(h, 0, 4), "0123");
  // An empty write is a request to set the length, not a call without effect. The read left the
  // position at 4, so bytes 4 to 9 go. The count of 0 comes with no error, so a caller cannot take
  // 0 by itself for a failure.
  const auto cut = dos().write(h, {});
  EXPECT_EQ(cut.error, DosError::none);
  EXPECT_EQ(cut.value, 0u);
  EXPECT_EQ(dos().file_length(h).value, 4u);
  EXPECT_EQ(dos().close(h), DosError::none);
  EXPECT_EQ(world_->read_file("DATA.BIN"), "0123");
}

// A handle for reading and writing reads, then writes where it stands, each
// write after the last, then reads what it wrote.
TEST_P(DosContract, ReadWriteHandleWritesAfterItsReads) {
  world_->make_file("DATA.BIN", "0123456789");
  const Handle h = open("DATA.BIN", Access::read_write);
  // The read leaves the position at 4, "ab" takes 4 and 5, "cd" takes 6 and 7. Reading five bytes
  // from 4 then gives the four new ones and the old "8".
  EXPECT_EQ(read_at(h, 0, 4), "0123");
  EXPECT_EQ(dos().write(h, std::string("ab")).value, 2u);
  EXPECT_EQ(dos().write(h, std::string("cd")).value, 2u);
  EXPECT_EQ(read_at(h, 4, 5), "abcd8");
  EXPECT_EQ(dos().close(h), DosError::none);
  EXPECT_EQ(world_->read_file("DATA.BIN"), "0123abcd89");
}

TEST_P(DosContract, WrittenBytesLandAtThePosition) {
  world_->make_file("DATA.BIN", "0123456789");
  const Handle h = open("DATA.BIN", Access::write_only);
  // Opening for writing starts at position 0 and does not empty the file: "ab" replaces two bytes
  // and the other eight stay.
  EXPECT_EQ(dos().write(h, std::string("ab")).value, 2u);
  ASSERT_EQ(dos().seek_to_end(h).value, 10u);
  EXPECT_EQ(dos().write(h, std::string("cd")).value, 2u);
  EXPECT_EQ(dos().close(h), DosError::none);
  EXPECT_EQ(world_->read_file("DATA.BIN"), "ab23456789cd");
}

TEST_P(DosContract, HandleTransfersOnlyInItsDirection) {
  world_->make_file("DATA.BIN", "0123456789");
  const Handle reading = open("DATA.BIN", Access::read_only);
  // The same file is open twice here, once in each direction, and neither open refuses the other.
  const Handle writing = open("DATA.BIN", Access::write_only);
  const std::string bytes = "ab";
  EXPECT_EQ(dos().write(reading, bytes).error, DosError::access_denied);
  // An empty write needs its own check, since it cuts the file: let through on this handle, still
  // at position 0, it would empty a file opened for reading.
  EXPECT_EQ(dos().write(reading, {}).error, DosError::access_denied);
  std::array<char, 4> buffer{};
  // The refusal belongs to the read half of the call, so it comes in read_error. An unknown handle
  // is reported in seek_error instead.
  EXPECT_EQ(dos().read_at(writing, 0, buffer).read_error, DosError::access_denied);
  EXPECT_EQ(dos().extended_error(), DosError::access_denied);
  EXPECT_EQ(world_->read_file("DATA.BIN"), "0123456789");
}

TEST_P(DosContract, MissingFileAndMissingDirectoryAreToldApart) {
  world_->make_file("DATA.BIN", "x");
  struct Case {
    const char* relative;
    DosError error;
  };
  // The last case uses an existing file as if it were a directory. That counts as a missing path,
  // even though each part of the name exists when taken alone.
  for (const Case& c : {Case{"NONE.BIN", DosError::file_not_found},
                        Case{"NODIR\\DATA.BIN", DosError::path_not_found},
                        Case{"DATA.BIN\\DATA.BIN", DosError::path_not_found}}) {
    for (const Access access : {Access::read_only, Access::write_only, Access::read_write}) {
      EXPECT_EQ(dos().open(name(c.relative), access).error, c.error) << c.relative;
      EXPECT_EQ(dos().extended_error(), c.error) << c.relative;
    }
    EXPECT_EQ(dos().remove(name(c.relative)), c.error) << c.relative;
  }
  EXPECT_EQ(dos().create(name("NODIR\\NEW.BIN")).error, DosError::path_not_found);
  // A search in a missing directory is a missing path, while one that matches nothing in an
  // existing directory answers file_not_found.
  EXPECT_EQ(dos().find_first(name("NODIR\\*.*"), 0).error, DosError::path_not_found);
}

TEST_P(DosContract, ReadOnlyFileRefusesWritingAndRemoval) {
  world_->make_file("LOCKED.BIN", "kept", attribute::read_only);
  EXPECT_EQ(dos().open(name("LOCKED.BIN"), Access::write_only).error, DosError::access_denied);
  EXPECT_EQ(dos().open(name("LOCKED.BIN"), Access::read_write).error, DosError::access_denied);
  // Creating over an existing file would empty it, so the read-only attribute has to stop that as
  // well as opening for writing.
  EXPECT_EQ(dos().create(name("LOCKED.BIN")).error, DosError::access_denied);
  EXPECT_EQ(dos().remove(name("LOCKED.BIN")), DosError::access_denied);
  EXPECT_EQ(dos().extended_error(), DosError::access_denied);
  const Handle h = open("LOCKED.BIN", Access::read_only);
  // Ten bytes are asked for and the four there are come back, which shows that the refused calls
  // left the content alone.
  EXPECT_EQ(read_at(h, 0, 10), "kept");
  EXPECT_EQ(world_->read_file("LOCKED.BIN"), "kept");
}

TEST_P(DosContract, DirectoryIsNeverAFile) {
  world_->make_directory("SUB");
  // Reading is in the list for a reason: POSIX open() accepts a directory for reading, so a host
  // built on it has to refuse this case by itself.
  for (const Access access : {Access::read_only, Access::write_only, Access::read_write}) {
    EXPECT_EQ(dos().open(name("SUB"), access).error, DosError::access_denied);
  }
  EXPECT_EQ(dos().create(name("SUB")).error, DosError::access_denied);
  EXPECT_EQ(dos().remove(name("SUB")), DosError::access_denied);
}

TEST_P(DosContract, CreateReplacesAFileWithAnEmptyOne) {
  world_->make_file("OLD.BIN", "old content");
  const auto created = dos().create(name("OLD.BIN"));
  ASSERT_EQ(created.error, DosError::none);
  // The old eleven bytes are gone as soon as create() returns, before anything is written. The
  // same handle serves for measuring and for writing.
  EXPECT_EQ(dos().file_length(created.value).value, 0u);
  const std::string bytes = "new";
  EXPECT_EQ(dos().write(created.value, bytes).value, 3u);
  EXPECT_EQ(dos().close(created.value), DosError::none);
  EXPECT_EQ(world_->read_file("OLD.BIN"), "new");
}

TEST_P(DosContract, CreateMakesAFileThatOpensAndRemoves) {
  const auto created = dos().create(name("NEW.BIN"));
  ASSERT_EQ(created.error, DosError::none);
  EXPECT_EQ(dos().close(created.value), DosError::none);
  // An empty string means the file exists without content; after the removal the answer is
  // nullopt, meaning there is no such file.
  EXPECT_EQ(world_->read_file("NEW.BIN"), "");
  EXPECT_EQ(dos().remove(name("NEW.BIN")), DosError::none);
  EXPECT_EQ(world_->read_file("NEW.BIN"), std::nullopt);
  EXPECT_EQ(dos().open(name("NEW.BIN"), Access::read_only).error, DosError::file_not_found);
}

TEST_P(DosContract, SameFileTellsTheHandlesOfOneFile) {
  world_->make_file("ONE.BIN", "1");
  world_->make_file("TWO.BIN", "2");
  const Handle first = open("ONE.BIN", Access::read_only);
  // The second open uses another access, so the answer has to come from the file and not from how
  // it was opened.
  const Handle again = open("ONE.BIN", Access::read_write);
  const Handle other = open("TWO.BIN", Access::read_only);
  EXPECT_TRUE(dos().same_file(first, again));
  EXPECT_FALSE(dos().same_file(first, other));
  EXPECT_FALSE(dos().same_file(first, standard_output));
  EXPECT_EQ(dos().close(again), DosError::none);
  // A closed handle belongs to no file, so the comparison turns false although the number in
  // `again` is unchanged.
  EXPECT_FALSE(dos().same_file(first, again));
}

// Another process may write a file between the program's measure and its
// deletion; the deletion then leaves it.
TEST_P(DosContract, RemoveLeavesAFileChangedSinceItsMeasure) {
  world_->make_file("LIST.BIN", "");
  Handle h = open("LIST.BIN", Access::read_write);
  // The measure outlives its handle: the file is closed before remove(), which still refuses
  // because the length of 0 seen here no longer holds.
  EXPECT_EQ(dos().file_length(h).value, 0u);
  EXPECT_EQ(dos().close(h), DosError::none);
  world_->make_file("LIST.BIN", "written meanwhile");
  EXPECT_EQ(dos().remove(name("LIST.BIN")), DosError::access_denied);
  EXPECT_EQ(dos().extended_error(), DosError::access_denied);
  EXPECT_EQ(world_->read_file("LIST.BIN"), "written meanwhile");
  // Measured as it now is, it may go.
  h = open("LIST.BIN", Access::read_only);
  EXPECT_EQ(dos().file_length(h).value, 17u);
  EXPECT_EQ(dos().close(h), DosError::none);
  EXPECT_EQ(dos().remove(name("LIST.BIN")), DosError::none);
  EXPECT_EQ(world_->read_file("LIST.BIN"), std::nullopt);
}

TEST_P(DosContract, SearchFindsOrdinaryAndReadOnlyFilesOnly) {
  world_->make_file("PLAIN.TXT", "12345");
  world_->make_file("LOCKED.TXT", "1", attribute::read_only);
  // The name begins with a dot because that is what hides a file on the host, while the attribute
  // is what the fake is given.
  world_->make_file(".HIDDEN.TXT", "1", attribute::hidden);
  world_->make_directory("SUB.TXT");
  world_->make_file("OTHER.BIN", "1");
  EXPECT_EQ(found_names("*.TXT", 0), (std::vector<std::string>{"LOCKED.TXT", "PLAIN.TXT"}));

  const auto plain = dos().find_first(name("PLAIN.TXT"), 0);
  ASSERT_EQ(plain.error, DosError::none);
  EXPECT_EQ(plain.value.name, "PLAIN.TXT");
  EXPECT_EQ(plain.value.size, 5u);
  // Just these two bits are tested, so a platform may set other attributes on an ordinary file.
  EXPECT_EQ(plain.value.attributes & (attribute::read_only | attribute::hidden), 0);
  EXPECT_EQ(dos().find_next().error, DosError::no_more_files);

  const auto locked = dos().find_first(name("LOCKED.TXT"), 0);
  ASSERT_EQ(locked.error, DosError::none);
  EXPECT_NE(locked.value.attributes & attribute::read_only, 0);

  // The hidden file is found only when asked for, under whatever name the
  // platform knows it by.
  std::vector<FoundFile> with_hidden;
  for (auto found = dos().find_first(name("*.*"), attribute::hidden); found.ok();
       found = dos().find_next()) {
    with_hidden.push_back(found.value);
  }
  // PLAIN.TXT, LOCKED.TXT, OTHER.BIN and the hidden file make four. Asking for hidden files adds
  // to the ordinary ones and does not bring in the directory SUB.TXT.
  ASSERT_EQ(with_hidden.size(), 4u);
  EXPECT_EQ(
      std::ranges::count_if(
          with_hidden, [](const FoundFile& f) { return (f.attributes & attribute::hidden) != 0; }),
      1);

  // The directory exists, yet a search with attributes 0 passes over it, so the answer is the same
  // as for a name that is not there.
  EXPECT_EQ(dos().find_first(name("SUB.TXT"), 0).error, DosError::file_not_found);
  EXPECT_EQ(dos().find_first(name("NONE.TXT"), 0).error, DosError::file_not_found);
}

// The search matches names as DOS does, in the 8 + 3 form of a directory
// entry: a `*` ends its field, a `?` matches the padding too.
TEST_P(DosContract, SearchMatchesInTheShortNameForm) {
  for (const char* file : {"USER.LST", "USERLIST.TXT", "README", "USERS.LST"}) {
    world_->make_file(file, "x");
  }
  struct Case {
    const char* pattern;
    std::vector<std::string> found;
  };
  // "USER?.LST" finds USER.LST because the `?` meets the blank after USER. "*" has a blank
  // extension and so finds just README. In "U*X.*" the X after the star counts for nothing. "*.L?"
  // finds nothing, since its blank third extension character does not match the T of LST.
  const std::vector<Case> cases = {
      {"USER.LST", {"USER.LST"}},
      {"user.lst", {"USER.LST"}},
      {"USER?.LST", {"USER.LST", "USERS.LST"}},
      {"*", {"README"}},
      {"U*X.*", {"USER.LST", "USERLIST.TXT", "USERS.LST"}},
      {"*.L?", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(found_names(c.pattern, 0), c.found) << c.pattern;
  }
}

TEST_P(DosContract, FilesGetHandlesFromFiveAndUnknownHandlesAreRefused) {
  world_->make_file("A.BIN", "a");
  world_->make_file("B.BIN", "b");
  const Handle a = open("A.BIN", Access::read_only);
  const Handle b = open("B.BIN", Access::read_only);
  // Files start at 5 because the numbers below are kept for the standard handles.
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
  EXPECT_EQ(dos().close(a), DosError::none);
  EXPECT_EQ(dos().close(a), DosError::invalid_handle);
  EXPECT_EQ(dos().extended_error(), DosError::invalid_handle);
  EXPECT_EQ(dos().close(17), DosError::invalid_handle);
  std::array<char, 1> buffer{};
  EXPECT_EQ(dos().read_at(a, 0, buffer).seek_error, DosError::invalid_handle);
  EXPECT_EQ(dos().seek_to_end(a).error, DosError::invalid_handle);
  EXPECT_EQ(dos().file_length(a).error, DosError::invalid_handle);
  // Handle 6 is still open, yet the new file gets 5: the lowest free number is taken again, not
  // the next one up.
  EXPECT_EQ(open("A.BIN", Access::read_only), 5);
}

// The host's account of a refusal names the file the call concerned, also
// where the name leads nowhere on the host, with a reason; a later call
// that succeeds keeps it.
TEST_P(DosContract, RefusalLeavesTheHostsAccountOfIt) {
  world_->make_file("DATA.BIN", "x");
  world_->make_directory("SUB");
  struct Case {
    const char* relative;
    const char* named;
  };
  for (const Case& c :
       {Case{"NONE.BIN", "NONE.BIN"}, Case{"NODIR\\DATA.BIN", "NODIR"}, Case{"SUB", "SUB"}}) {
    ASSERT_FALSE(dos().open(name(c.relative), Access::read_write).ok()) << c.relative;
    const HostAccount account = dos().host_account();
    // The check looks for a part of the path, since the directory in front and the separators are
    // the host's own. For NODIR\DATA.BIN it is enough that the missing directory is named.
    EXPECT_NE(account.path.find(c.named), std::string::npos) << c.relative << ": " << account.path;
    EXPECT_FALSE(account.reason.empty()) << c.relative;
    // This open and close both succeed, so the account compared on the next line must still be
    // that of the refusal.
    static_cast<void>(dos().close(open("DATA.BIN", Access::read_only)));
    EXPECT_EQ(dos().host_account().path, account.path) << c.relative;
  }
}

TEST_P(DosContract, HostPathNamesTheFileOpenUnderAHandle) {
  world_->make_file("DATA.BIN", "x");
  const Handle h = open("DATA.BIN", Access::read_only);
  EXPECT_TRUE(dos().host_path(h).ends_with("DATA.BIN")) << dos().host_path(h);
  ASSERT_EQ(dos().close(h), DosError::none);
  // A handle that is no longer open gives an empty path, not the path it last had.
  EXPECT_EQ(dos().host_path(h), "");
}

// Which drives there are is the host's (Linux: C: alone); A: is on none of
// the hosts the tests run on, and there is no drive past Z:.
TEST_P(DosContract, CurrentDirectoryOnlyOfAnExistingDrive) {
  const int current = dos().current_drive();
  EXPECT_GE(current, 0);
  EXPECT_LT(current, 26);
  EXPECT_TRUE(dos().current_directory(0).ok());
  // The two calls count differently: current_drive() starts at 0 for A:, while current_directory()
  // takes 0 for the current drive and 1 for A:. With C: current, 2 becomes 3.
  EXPECT_TRUE(dos().current_directory(current + 1).ok());
  EXPECT_EQ(dos().current_directory(1).error, DosError::invalid_drive);
  EXPECT_EQ(dos().current_directory(27).error, DosError::invalid_drive);
}

TEST_P(DosContract, NameOnAnotherDriveIsAMissingPath) {
  // The name is given whole, because name() would put it in the test directory. A missing drive
  // inside a file name is a missing path, not the invalid_drive that current_directory() gives.
  EXPECT_EQ(dos().open("Q:\\DATA.BIN", Access::read_only).error, DosError::path_not_found);
}

INSTANTIATE_TEST_SUITE_P(Platforms, DosContract, ::testing::ValuesIn(contract_worlds()),
                         [](const ::testing::TestParamInfo<WorldKind>& info) {
                           // gtest makes the label part of the test's name, so labels must differ
                           // from one another and hold just letters, digits and underscores.
                           return info.param.label;
                         });

}  // namespace
}  // namespace quillmar::test
