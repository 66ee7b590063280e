// The transfers the record loop makes inline, where the host answers whole
// at the first call, against their loops from that first answer, on regular
// files: the same answers, bytes, positions and file contents.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fixtures/temporary_directory.h"
#include "platform/host/dos_positions.h"
#include "platform/linux/file_transfer.h"

namespace quillmar::test {
namespace {

using linux_host::OpenFile;

constexpr std::uint64_t limit = dos_position_limit;

// A regular file opened for the test, positioned as the platform opens one.
class OpenedFile {
 public:
  OpenedFile(const std::string& path, int flags) {
    file_.owner = linux_host::FileDescriptor(::open(path.c_str(), flags | O_CLOEXEC, 0644));
    file_.fd = file_.owner.get();
    file_.positioned = true;
  }
  OpenFile& at(std::uint64_t position) {
    file_.position = position;
    return file_;
  }
  OpenFile& file() { return file_; }

 private:
  OpenFile file_;
};

std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
  return bytes;
}

constexpr std::size_t file_bytes = 5000;

TEST(LinuxFileTransfer, InlineReadAnswersAsTheGeneralRead) {
  TemporaryDirectory directory;
  directory.make_file("list", pattern(file_bytes));
  OpenedFile inline_side(directory.host("list"), O_RDONLY);
  OpenedFile general_side(directory.host("list"), O_RDONLY);
  // Whole, short at the end, at and past the end, empty, and at the 32-bit
  // limit, where nothing more is read.
  const std::vector<std::uint64_t> positions{0,    1,         2089,        4999, 5000,
                                             5001, limit - 1, limit - 100, limit};
  const std::vector<std::size_t> sizes{0, 1, 2089, file_bytes, file_bytes + 1000};
  for (const std::uint64_t position : positions) {
    for (const std::size_t size : sizes) {
      std::string fast(size, '?');
      std::string general(size, '?');
      const auto got = linux_host::read_file(inline_side.at(position), fast);
      OpenFile& looped = general_side.at(position);
      const std::span<char> wanted(general.data(),
                                   room_before_position_limit(position, general.size()));
      const auto expected = wanted.empty()
                                ? DosResult<std::size_t>{DosError::none, 0}
                                : linux_host::read_from_first_answer(
                                      looped, wanted, linux_host::host_read(looped, wanted, 0));
      const std::string where = std::to_string(position) + " " + std::to_string(size);
      EXPECT_EQ(got.error, expected.error) << where;
      EXPECT_EQ(got.value, expected.value) << where;
      EXPECT_EQ(fast, general) << where;
      EXPECT_EQ(inline_side.file().position, general_side.file().position) << where;
    }
  }
}

TEST(LinuxFileTransfer, InlineWriteAnswersAsTheGeneralWrite) {
  TemporaryDirectory directory;
  directory.make_file("fast", "");
  directory.make_file("general", "");
  OpenedFile inline_side(directory.host("fast"), O_RDWR);
  OpenedFile general_side(directory.host("general"), O_RDWR);
  struct Write {
    std::uint64_t position;
    std::size_t size;
  };
  // Blocks in turn, a gap, an overwrite, the cut of zero bytes, and the
  // 32-bit limit, where nothing more is written.
  const std::vector<Write> writes{{0, 512},  {512, 512}, {1024, 100},  {3000, 512}, {700, 30},
                                  {2000, 0}, {0, 1},     {limit, 512}, {1500, 512}};
  for (const Write& write : writes) {
    const std::string bytes = pattern(write.size + write.position % 7).substr(write.position % 7);
    const auto put = linux_host::write_file(inline_side.at(write.position), bytes);
    OpenFile& looped = general_side.at(write.position);
    const std::span<const char> wanted(bytes.data(),
                                       room_before_position_limit(write.position, bytes.size()));
    const auto expected = bytes.empty() || wanted.empty()
                              ? linux_host::write_file(looped, bytes)
                              : linux_host::write_from_first_answer(
                                    looped, wanted, linux_host::host_write(looped, wanted, 0));
    const std::string where = std::to_string(write.position) + " " + std::to_string(write.size);
    EXPECT_EQ(put.error, expected.error) << where;
    EXPECT_EQ(put.value, expected.value) << where;
    EXPECT_EQ(inline_side.file().position, general_side.file().position) << where;
    EXPECT_EQ(directory.read_file("fast"), directory.read_file("general")) << where;
  }
}

TEST(LinuxFileTransfer, LengthIsTheHostSize) {
  TemporaryDirectory directory;
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, file_bytes}) {
    directory.make_file("list", pattern(size));
    OpenedFile opened(directory.host("list"), O_RDONLY);
    const auto length = linux_host::file_size(opened.file());
    EXPECT_EQ(length.error, DosError::none) << size;
    EXPECT_EQ(length.value, size);
  }
}

}  // namespace
}  // namespace quillmar::test
