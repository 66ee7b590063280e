// The host side of reading and writing: full disks, the largest file,
// devices and the handle table.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/temporary_directory.h"
#include "platform/linux/linux_dos.h"

namespace quillmar::test {
namespace {

using linux_host::LinuxDos;

TEST(LinuxFileIo, FullDeviceGivesAShortWriteNotAnError) {
  LinuxDos dos({}, "");
  const auto full = dos.open("C:\\DEV\\FULL", Access::write_only);
  ASSERT_TRUE(full.ok());
  const std::string bytes(512, 'x');
  const auto put = dos.write(full.value, bytes);
  EXPECT_EQ(put.error, DosError::none);
  EXPECT_EQ(put.value, 0u);
}

// Writes 3 x 600 bytes under a file size limit of 1000 with its signal
// ignored, as the run will set it: the writes stop as at a full disk.
bool writes_stop_short_at_the_size_limit(const TemporaryDirectory& directory) {
  const rlimit limit{1000, 1000};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::signal(SIGXFSZ, SIG_IGN);
  LinuxDos dos({}, "");
  const auto created = dos.create(directory.dos("BIG.BIN"));
  const std::string bytes(600, 'x');
  std::vector<DosResult<std::size_t>> writes;
  for (int i = 0; i < 3; ++i) writes.push_back(dos.write(created.value, bytes));
  return created.ok() && writes[0].ok() && writes[0].value == 600 && writes[1].ok() &&
         writes[1].value == 400 && writes[2].ok() && writes[2].value == 0 &&
         dos.file_length(created.value).value == 1000;
}

// In a child process, so that the limit and the signal stay there.
TEST(LinuxFileIo, LargestFileAllowedGivesAShortWrite) {
  TemporaryDirectory directory;
  EXPECT_EXIT(std::_Exit(writes_stop_short_at_the_size_limit(directory) ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
}

// The account gives the host's own path, as far as the name led, and the
// host's error text: what the failed call found, or what the program's own
// refusal stands for.
TEST(LinuxFileIo, RefusalIsAccountedInTheHostsWords) {
  TemporaryDirectory directory;
  directory.make_file("plain", "x");
  directory.make_directory("sub");
  LinuxDos dos({}, "");
  struct Case {
    std::string name;
    std::string path;
    std::string reason;
  };
  for (const Case& c : {Case{directory.dos("NODIR\\USER.LST"), directory.host("NODIR/USER.LST"),
                             "No such file or directory"},
                        Case{directory.dos("SUB"), directory.host("sub"), "Is a directory"}}) {
    ASSERT_FALSE(dos.open(c.name, Access::read_write).ok()) << c.name;
    EXPECT_EQ(dos.host_account().path, c.path) << c.name;
    EXPECT_EQ(dos.host_account().reason, c.reason) << c.name;
  }
  const auto full = dos.open("C:\\DEV\\FULL", Access::write_only);
  ASSERT_TRUE(full.ok());
  ASSERT_EQ(dos.write(full.value, std::string(512, 'x')).value, 0u);
  EXPECT_EQ(dos.host_account().path, "/dev/full");
  EXPECT_EQ(dos.host_account().reason, "No space left on device");
}

// A file that is standard output or error is refused whatever the access,
// with the reason in the host's account; in a child process, so that the
// standard descriptors stay the test's.
bool standard_stream_files_are_refused(const TemporaryDirectory& directory) {
  bool all = true;
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    const std::string name = fd == STDOUT_FILENO ? "out" : "err";
    directory.make_file(name, "kept");
    const int stream = ::open((directory.path() / name).c_str(), O_WRONLY | O_APPEND);
    if (stream < 0 || ::dup2(stream, fd) != fd) return false;
    LinuxDos dos({}, "");
    const std::string reason =
        (fd == STDOUT_FILENO ? "standard output" : "standard error") + std::string(" is this file");
    for (const Access access : {Access::read_only, Access::write_only, Access::read_write}) {
      all = all && dos.open(directory.dos(name), access).error == DosError::access_denied &&
            dos.host_account().reason == reason;
    }
    all = all && dos.create(directory.dos(name)).error == DosError::access_denied &&
          directory.read_file(name) == "kept";
  }
  return all;
}

TEST(LinuxFileIo, StandardOutputOrErrorIsNoFileOfTheRun) {
  TemporaryDirectory directory;
  EXPECT_EXIT(std::_Exit(standard_stream_files_are_refused(directory) ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
}

TEST(LinuxFileIo, DeviceInfoTellsDevicesFromFiles) {
  TemporaryDirectory directory;
  directory.make_file("plain", "x");
  LinuxDos dos({}, "");
  const auto null = dos.open("C:\\DEV\\NULL", Access::read_write);
  const auto plain = dos.open(directory.dos("PLAIN"), Access::read_only);
  ASSERT_TRUE(null.ok());
  ASSERT_TRUE(plain.ok());
  const DeviceInfo device = dos.device_info(null.value);
  EXPECT_TRUE(device.character_device);
  EXPECT_FALSE(device.console_input);
  EXPECT_FALSE(device.console_output);
  const DeviceInfo file = dos.device_info(plain.value);
  EXPECT_FALSE(file.character_device || file.console_input || file.console_output);
  const DeviceInfo unknown = dos.device_info(12);
  EXPECT_FALSE(unknown.character_device || unknown.console_input || unknown.console_output);
}

TEST(LinuxFileIo, HandleTableHoldsFifteenFiles) {
  TemporaryDirectory directory;
  directory.make_file("f", "x");
  LinuxDos dos({}, "");
  std::vector<Handle> handles;
  for (int i = 0; i < 15; ++i) {
    const auto opened = dos.open(directory.dos("F"), Access::read_only);
    ASSERT_TRUE(opened.ok()) << i;
    handles.push_back(opened.value);
  }
  EXPECT_EQ(handles.front(), 5);
  EXPECT_EQ(handles.back(), 19);
  EXPECT_EQ(dos.open(directory.dos("F"), Access::read_only).error, DosError::too_many_open_files);
  EXPECT_EQ(dos.create(directory.dos("G")).error, DosError::too_many_open_files);
  EXPECT_EQ(directory.read_file("g"), std::nullopt);
  EXPECT_EQ(dos.close(12), DosError::none);
  EXPECT_EQ(dos.open(directory.dos("F"), Access::read_only).value, 12);
}

TEST(LinuxFileIo, WriteBeyondTheEndLeavesZerosAndCutLengthens) {
  TemporaryDirectory directory;
  LinuxDos dos({}, "");
  const auto created = dos.create(directory.dos("GAP.BIN"));
  ASSERT_TRUE(created.ok());
  // A read past the end reads nothing and leaves the handle where it was
  // asked to read.
  std::array<char, 1> nothing{};
  ASSERT_EQ(dos.read_at(created.value, 3, nothing).count, 0u);
  const std::string bytes = "ab";
  EXPECT_EQ(dos.write(created.value, bytes).value, 2u);
  ASSERT_EQ(dos.read_at(created.value, 7, nothing).count, 0u);
  EXPECT_TRUE(dos.write(created.value, {}).ok());
  EXPECT_EQ(dos.close(created.value), DosError::none);
  EXPECT_EQ(directory.read_file("GAP.BIN"), std::string("\0\0\0ab\0\0", 7));
}

}  // namespace
}  // namespace quillmar::test
