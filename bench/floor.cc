// bench_floor: the least a conversion of a user list has to ask of the
// system, with none of the work in between. It opens the list, and per
// record asks for the file's size and reads the record at its position; it
// writes REPORT_BYTES of zeros to REPORT in 512-byte writes, spread over the
// records as a real report would be. No decoding, no formatting, no console
// output: the converter's time over this floor is its own overhead.
//
// Usage: bench_floor USER_LIST REPORT_BYTES REPORT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "formats/user_record.h"

namespace {

using quillmar::user_record_size;
constexpr std::size_t block_size = 512;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "bench_floor: %s: %s\n", what, std::strerror(errno));
  std::_Exit(1);
}

void write_block(int fd, const char* bytes, std::size_t count) {
  ssize_t written;
  do {
    written = ::write(fd, bytes, count);
  } while (written < 0 && errno == EINTR);
  if (written != static_cast<ssize_t>(count)) fail("write");
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t report_bytes = 0;
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_floor USER_LIST REPORT_BYTES REPORT\n");
    return 2;
  }
  const std::string_view size_arg = argv[2];
  const auto parsed =
      std::from_chars(size_arg.data(), size_arg.data() + size_arg.size(), report_bytes);
  if (parsed.ec != std::errc{} || parsed.ptr != size_arg.data() + size_arg.size()) {
    std::fprintf(stderr, "bench_floor: bad REPORT_BYTES %s\n", argv[2]);
    return 2;
  }

  const int list = ::open(argv[1], O_RDONLY);
  if (list < 0) fail("open list");
  const int report = ::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (report < 0) fail("open report");

  std::array<char, user_record_size> record{};
  static constexpr std::array<char, block_size> zeros{};
  std::uint64_t position = 0;
  std::uint64_t expected_records = 0;
  std::uint64_t records = 0;
  std::uint64_t written = 0;
  for (;;) {
    struct stat status {};
    if (::fstat(list, &status) != 0) fail("fstat");
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (records == 0) expected_records = (size + user_record_size - 1) / user_record_size;
    if (position == size) break;
    ssize_t got;
    do {
      got = ::pread(list, record.data(), record.size(), static_cast<off_t>(position));
    } while (got < 0 && errno == EINTR);
    if (got < 0) fail("pread");
    position += static_cast<std::uint64_t>(got);
    ++records;
    // The report's share of the records read so far, in whole blocks.
    const std::uint64_t due = report_bytes * records / expected_records;
    while (written + block_size <= due) {
      write_block(report, zeros.data(), block_size);
      written += block_size;
    }
    if (static_cast<std::size_t>(got) < user_record_size) break;
  }
  while (written < report_bytes) {
    const std::size_t count =
        report_bytes - written < block_size ? report_bytes - written : block_size;
    write_block(report, zeros.data(), count);
    written += count;
  }
  if (::close(report) != 0) fail("close report");
  ::close(list);
  return 0;
}
