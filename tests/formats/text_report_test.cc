// The report buffer: user blocks starting at every position of the buffer
// give the same bytes, written out at the same moments, as the listing built
// as one string and cut into 512-byte writes.
#include "formats/text_report.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fake/fake_dos.h"

namespace quillmar {
namespace {

constexpr std::string_view name = "C:\\USERLIST.TXT";

struct Block {
  std::string_view counter, real_name, street, city_state, zip_code;
};

void write_block(TextReport& report, const Block& b) {
  report.write_start_marker();
  report.write_record_line(b.counter);
  report.write_real_name_line(b.real_name);
  report.write_street_line(b.street);
  report.write_city_state_line(b.city_state);
  report.write_zip_code_line(b.zip_code);
  report.write_end_marker();
  report.write_separator();
}

std::string block_text(const Block& b) {
  const std::string marker(69, '=');
  return "[SOU] " + marker + "\r\nRECORD    :" + std::string(b.counter) +
         "\r\nREALNAME  : " + std::string(b.real_name) +
         "\r\nSTREET    : " + std::string(b.street) +
         "\r\nCITY-STATE: " + std::string(b.city_state) +
         "\r\nZIPCODE   : " + std::string(b.zip_code) + "\r\n[EOU] " + marker + "\r\n \r\n";
}

TEST(TextReportTest, BlocksFromEveryBufferPositionMatchTheListingAsOneString) {
  const std::string longest(255, 'z');
  // Longer than a field can be: the way of storing byte by byte.
  const std::string longer(1100, 'y');
  const Block blocks[] = {{" 1 ", "ANN", "", "TOWN, ST", "12345"},
                          {" 9999999 ", longest, "1 MAIN ST", longest, ""},
                          {" 1.677722E+07 ", "", "", "", longest},
                          {" 3 ", "A", longer, "C", "D"}};
  // Separator lines are 3 bytes long, so 0 to 511 of them leave the buffer
  // filled to every one of its positions.
  for (int separators = 0; separators < 512; ++separators) {
    FakeDos dos;
    const DosResult<Handle> created = dos.create(name);
    ASSERT_TRUE(created.ok());
    TextReport report(dos, created.value);
    std::string listing;
    for (int i = 0; i < separators; ++i) {
      report.write_separator();
      listing += " \r\n";
    }
    for (const Block& b : blocks) {
      write_block(report, b);
      listing += block_text(b);
      // Only whole buffers are written before the close, and a full buffer
      // waits for the next byte.
      const std::size_t written = (listing.size() - 1) / report_buffer_size * report_buffer_size;
      ASSERT_EQ(dos.file_bytes(name)->size(), written) << separators;
    }
    report.close();
    ASSERT_EQ(*dos.file_bytes(name), listing) << separators;
    // The cut, then one write per 512 bytes, the last one with the rest.
    std::vector<std::string> writes;
    for (const std::string& call : dos.log()) {
      if (call.starts_with("write ")) writes.push_back(call.substr(call.rfind(' ') + 1));
    }
    const std::size_t full = (listing.size() - 1) / report_buffer_size;
    std::vector<std::string> expected{"0"};
    expected.insert(expected.end(), full, std::to_string(report_buffer_size));
    expected.push_back(std::to_string(listing.size() - full * report_buffer_size));
    EXPECT_EQ(writes, expected) << separators;
  }
}

}  // namespace
}  // namespace quillmar
