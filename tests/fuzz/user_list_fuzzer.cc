// Feeds arbitrary bytes as a user list through the whole conversion over the
// in-memory platform, and checks the listing against a plain model of the
// record format: every byte the listing holds must come from inside its
// record, at the place the format says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "driver/run.h"
#include "support/fake_dos.h"

namespace {

constexpr std::size_t record_size = 2089;
constexpr std::size_t field_offsets[] = {37, 74, 105, 136};
constexpr std::string_view labels[] = {
    "REALNAME  : ", "STREET    : ", "CITY-STATE: ", "ZIPCODE   : "};

// The listing a list should give, up to the first record too short for one
// of its fields.
std::string expected_listing(std::string_view list) {
  const std::string equals(69, '=');
  std::string text;
  for (std::size_t start = 0, n = 1; start < list.size(); start += record_size, ++n) {
    const std::string_view record = list.substr(start, record_size);
    for (std::size_t f = 0; f < 4; ++f) {
      const std::size_t offset = field_offsets[f];
      if (record.size() <= offset) return text;
      const std::size_t length = static_cast<unsigned char>(record[offset]);
      const std::string_view field = record.substr(offset + 1, length);
      if (f == 0) text += "[SOU] " + equals + "\r\nRECORD    : " + std::to_string(n) + " \r\n";
      text += std::string(labels[f]) + std::string(field) + "\r\n";
    }
    text += "[EOU] " + equals + "\r\n \r\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string list(reinterpret_cast<const char*>(data), size);
  quillmar::FakeDos dos;
  dos.add_directory("C:\\BBS");
  dos.set_command_tail("C:\\BBS\\");
  dos.add_file("C:\\BBS\\USER.LST", list);
  quillmar::run(dos);
  if (dos.open_handles() != 0) std::abort();
  if (!list.empty() && dos.file_bytes("C:\\USERLIST.TXT") != expected_listing(list)) std::abort();
  return 0;
}
