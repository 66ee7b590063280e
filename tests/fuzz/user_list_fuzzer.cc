// Feeds arbitrary bytes as a user list through the whole conversion over the
// in-memory platform, with an earlier listing in place or not and with one
// failure of the platform injected or none, and checks the run against a
// plain model of the program: the listing (every byte from inside its
// record, at the place the format says; the earlier listing gone at the
// first write-out and kept when nothing is written), the console text and
// the exit status.
//
// The first three bytes steer the run, the rest is the list:
//   byte 0  bit 0: an earlier listing is there; bits 1-2: the failure (0
//           none, 1 a write refused by the device, 2 a write that comes back
//           short, 3 a read refused by the device)
//   byte 1  which call fails: the 1st to 8th write or read
//   byte 2  the earlier listing's length (times 7), and the count of a
//           short write
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"
#include "fake/fake_dos.h"

namespace {

using quillmar::DosError;
using quillmar::FakeDos;

constexpr std::size_t record_size = 2089;
constexpr std::size_t block_size = 512;
constexpr std::size_t field_offsets[] = {37, 74, 105, 136};
constexpr std::string_view labels[] = {
    "REALNAME  : ", "STREET    : ", "CITY-STATE: ", "ZIPCODE   : "};
constexpr std::string_view banner =
    "\r\nQuillmar 1.01-\xE1"
    "eta Corvessa 2.7 User Name/Address\r\n"
    "Z.Orvo  13 Mar 1995  Supplemental Release (a)\r\n\r\n";
// Where a report's offset stands: four hexadecimal digits of the program's
// own code, not modelled here.
constexpr char any_hex_digit = '#';

enum class Failure : std::uint8_t { none, write_refused, write_short, read_refused };

struct Run {
  Failure failure = Failure::none;
  unsigned nth = 0;  // the failing call, from 1
  std::optional<std::string> earlier;
  std::size_t short_count = 0;
  std::string_view list;
};

struct Outcome {
  std::optional<std::string> listing;
  std::string console;
  int status = 0;
};

std::string report(std::string_view text) {
  return "\r\n" + std::string(text) +
         " in module QUILLMAR at address 1234:" + std::string(4, any_hex_digit) + "\r\n";
}

// The percentage rounded half to even, as the progress line shows it.
int percentage(std::uint64_t done, std::uint64_t length) {
  const std::uint64_t scaled = done * 100;
  std::uint64_t whole = scaled / length;
  const std::uint64_t rest = scaled % length;
  if (rest * 2 > length || (rest * 2 == length && whole % 2 == 1)) ++whole;
  return static_cast<int>(whole);
}

std::string progress_update(int share, std::size_t record) {
  std::string text = std::to_string(share) + "%";
  text.insert(0, 4 - text.size(), ' ');
  return text + " " + std::to_string(record) + " ";
}

// What the conversion makes of the list before any write-out: the listing's
// text up to the first record too short for one of its fields, where each
// record's part of it ends, and the progress update of each record read.
struct Conversion {
  std::string text;
  std::vector<std::size_t> record_ends;
  std::vector<std::string> updates;
  bool decoding_failed = false;
  bool reading_failed = false;
};

Conversion convert_list(const Run& run) {
  const std::string equals(69, '=');
  Conversion c;
  std::size_t read = 0;
  for (std::size_t start = 0, n = 1; start < run.list.size(); start += record_size, ++n) {
    if (run.failure == Failure::read_refused && run.nth == n) {
      c.reading_failed = true;
      return c;
    }
    const std::string_view record = run.list.substr(start, record_size);
    read += record.size();
    c.updates.push_back(progress_update(percentage(read, run.list.size()), n));
    for (std::size_t f = 0; f < 4; ++f) {
      const std::size_t offset = field_offsets[f];
      if (record.size() <= offset) {
        c.decoding_failed = true;
        c.record_ends.push_back(c.text.size());
        return c;
      }
      const std::size_t length = static_cast<unsigned char>(record[offset]);
      const std::string_view field = record.substr(offset + 1, length);
      if (f == 0) c.text += "[SOU] " + equals + "\r\nRECORD    : " + std::to_string(n) + " \r\n";
      c.text += std::string(labels[f]) + std::string(field) + "\r\n";
    }
    c.text += "[EOU] " + equals + "\r\n \r\n";
    c.record_ends.push_back(c.text.size());
  }
  return c;
}

// The run as the program should make it.
Outcome model(const Run& run) {
  Outcome out;
  out.console = std::string(banner);
  if (run.list.empty()) {
    out.console += "C:\\BBS\\USER.LST zero bytes\r\n";
    out.listing = run.earlier;
    out.status = 2;  // nothing listed
    return out;
  }
  const Conversion c = convert_list(run);
  out.console += "Reading :      - ";
  const auto updates_through = [&](std::size_t records) {
    for (std::size_t r = 0; r < records && r < c.updates.size(); ++r) out.console += c.updates[r];
  };
  // How the loop ends without a failed write: its own report, or the line end.
  const auto end_of_loop = [&] {
    updates_through(c.updates.size());
    if (c.reading_failed) {
      out.console += report("Device I/O error");
      out.status = 57;
    } else if (c.decoding_failed) {
      out.console += report("Illegal function call");
      out.status = 5;
    } else {
      out.console += "\r\n";
    }
  };

  // The writes of the report: the cut, the blocks written out while a later
  // byte comes, the rest at the close.
  const std::size_t during_run = c.text.empty() ? 0 : (c.text.size() - 1) / block_size;
  const std::size_t writes = c.text.empty() ? 1 : during_run + 2;
  const bool write_fails =
      (run.failure == Failure::write_refused || run.failure == Failure::write_short) &&
      run.nth <= writes;
  if (!write_fails) {
    end_of_loop();
    out.listing = c.text;
    return out;
  }
  const std::size_t k = run.nth;
  // The bytes of the failing write, and what reaches the disk of them.
  const std::size_t kept_blocks = k >= 2 ? k - 2 : 0;
  const std::string before = c.text.substr(0, kept_blocks * block_size);
  const std::string failing = k >= 2 ? c.text.substr(kept_blocks * block_size, block_size) : "";
  if (run.failure == Failure::write_short && run.short_count >= failing.size()) {
    end_of_loop();  // not short after all: every byte went
    out.listing = c.text;
    return out;
  }
  // With no block written out during the run, the cut too comes at the close.
  if (during_run >= 1 && k <= during_run + 1) {
    // Written out while the record holding the block's next byte was made.
    const std::size_t next_byte = block_size * (k >= 2 ? k - 1 : 1);
    std::size_t record = 0;
    while (c.record_ends[record] <= next_byte) ++record;
    updates_through(record + 1);
  } else {
    end_of_loop();
  }
  if (run.failure == Failure::write_refused) {
    out.console += report("Device I/O error");
    out.status = 57;
    out.listing = k == 1 ? run.earlier.value_or("") : before;
  } else {
    out.console += report("Disk full");
    out.status = 61;
    out.listing = before + failing.substr(0, run.short_count);
  }
  return out;
}

bool console_matches(const std::string& got, const std::string& expected) {
  if (got.size() != expected.size()) return false;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (expected[i] == any_hex_digit) {
      if (std::string_view("0123456789ABCDEF").find(got[i]) == std::string_view::npos) return false;
    } else if (got[i] != expected[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  Run run;
  run.failure = static_cast<Failure>((data[0] >> 1) & 3);
  run.nth = 1 + data[1] % 8;
  if ((data[0] & 1) != 0) run.earlier = std::string(data[2] * 7u, 'E');
  run.short_count = data[2];
  const std::string list(reinterpret_cast<const char*>(data) + 3, size - 3);
  run.list = list;

  FakeDos dos;
  dos.add_directory("C:\\BBS");
  dos.set_command_tail("C:\\BBS\\");
  dos.add_file("C:\\BBS\\USER.LST", list);
  if (run.earlier) dos.add_file("C:\\USERLIST.TXT", *run.earlier);
  switch (run.failure) {
    case Failure::none:
      break;
    case Failure::write_refused:
      dos.fail(FakeDos::Call::write, run.nth, DosError::general_failure);
      break;
    case Failure::write_short:
      dos.short_write(run.nth, run.short_count);
      break;
    case Failure::read_refused:
      dos.fail(FakeDos::Call::read_at_read, run.nth, DosError::general_failure);
      break;
  }
  const int status = quillmar::run(dos);

  const Outcome expected = model(run);
  if (dos.open_handles() != 0) std::abort();
  if (status != expected.status) std::abort();
  if (dos.file_bytes("C:\\USERLIST.TXT") != expected.listing) std::abort();
  if (!console_matches(dos.stdout_bytes(), expected.console)) std::abort();
  // The empty list is removed; any other stays as it was.
  if (dos.file_bytes("C:\\BBS\\USER.LST") !=
      (list.empty() ? std::nullopt : std::optional<std::string>(list))) {
    std::abort();
  }
  return 0;
}
