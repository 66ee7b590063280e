// make_user_list: writes a synthetic user list for tests, examples and
// benchmarks. The same options and seed always give the same bytes.
#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "synthetic_user.h"

namespace {

using quillmar::user_record_size;
using quillmar::tools::field_count;
using quillmar::tools::FieldLengths;
using quillmar::tools::SplitMix64;

// Turns the command line into an Options value and writes the list it describes to one output
// file. The parser reports its own errors and yields nothing on a bad argument, so main only picks
// the exit status: 2 for a bad command line, 1 for a failed write, 0 otherwise. One generator,
// seeded once, feeds the records in file order, so a record's bytes depend on those drawn before
// it.
constexpr std::string_view usage_text =
    R"(Usage: make_user_list [OPTION]... OUTPUT
Writes OUTPUT, a user list of 2089-byte records with made-up real names,
streets, city-states and zip codes, drawn deterministically from the seed.
Every other byte of a record is drawn from the seed as well.

  --records N         whole records to write (default 100)
  --seed S            seed of the pseudo-random source, 0 to 2^64-1 (default 1)
  --short-last BYTES  append a last record of 1 to 2088 bytes: the first BYTES
                      bytes of the record that would come next
  --name-length L     every real name exactly L bytes (0 to 255)
  --street-length L   every street exactly L bytes (0 to 255)
  --city-length L     every city-state exactly L bytes (0 to 255)
  --zip-length L      every zip code exactly L bytes (0 to 255)
  --help              show this text

Without a length option a field has its natural length, which fits its room
(36, 30, 30 bytes; the zip code's room is the rest of the record). A fixed
length may exceed the room: the field's bytes then run on over the next
field, and since the fields are written in record order, the next field's
length byte and characters replace them there. A reader of the long field
then takes the next field's bytes as part of it, as the format has it.
)";

struct Options {
  std::uint64_t records = 100;
  std::uint64_t seed = 1;
  // Zero means no short record; the parser refuses a typed 0, so only the default gives it.
  std::size_t short_last = 0;
  FieldLengths lengths;
  std::string output;
  bool help = false;
};

// Accepts plain decimal digits only, with no sign or leading space for the unsigned types used
// here. Empty text and values too large for T come back as an error from from_chars.
template <class T>
std::optional<T> parse_number(std::string_view text, T max) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters: "12x" parses as 12 but stops at the x.
  if (error != std::errc{} || end != text.data() + text.size() || value > max) return {};
  return value;
}

// Returns the options, or nothing after reporting the problem.
std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  // The position of a name here is its index in options.lengths, so the order must stay that of
  // the fields.
  constexpr std::array<std::string_view, field_count> length_options{
      "--name-length", "--street-length", "--city-length", "--zip-length"};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Returns before the check for OUTPUT, so help works without one. Arguments after it are not
    // looked at, but a bad one before it has already ended the parse.
    if (arg == "--help") {
      options.help = true;
      return options;
    }
    if (!arg.starts_with("--")) {
      if (!options.output.empty()) {
        std::cerr << "make_user_list: more than one OUTPUT\n";
        return {};
      }
      options.output = arg;
      continue;
    }
    if (i + 1 == argc) {
      std::cerr << "make_user_list: " << arg << " needs a value\n";
      return {};
    }
    // The next argument is taken as the value whatever it looks like, so "--seed --help" is a bad
    // seed and not a call for help.
    const std::string_view value = argv[++i];
    bool valid = false;
    if (arg == "--records") {
      // The limit keeps the record count times the record size within 64 bits.
      const auto n = parse_number<std::uint64_t>(value, UINT64_MAX / user_record_size);
      if (n) options.records = *n;
      valid = n.has_value();
    } else if (arg == "--seed") {
      const auto n = parse_number<std::uint64_t>(value, UINT64_MAX);
      if (n) options.seed = *n;
      valid = n.has_value();
    } else if (arg == "--short-last") {
      const auto n = parse_number<std::size_t>(value, user_record_size - 1);
      if (n && *n > 0) options.short_last = *n;
      valid = n && *n > 0;
    } else {
      std::size_t field = 0;
      while (field < field_count && length_options[field] != arg) ++field;
      if (field == field_count) {
        std::cerr << "make_user_list: unknown option " << arg << " (see --help)\n";
        return {};
      }
      const auto n = parse_number<std::size_t>(value, 255);
      if (n) options.lengths[field] = *n;
      valid = n.has_value();
    }
    if (!valid) {
      std::cerr << "make_user_list: bad value for " << arg << ": " << value << '\n';
      return {};
    }
  }
  if (options.output.empty()) {
    std::cerr << "make_user_list: no OUTPUT given (see --help)\n";
    return {};
  }
  return options;
}

// Records are gathered into large blocks so a list of hundreds of megabytes
// goes out in a few hundred writes.
constexpr std::size_t records_per_block = 256;

// Opening empties an existing file, so a failure later on leaves a partial list behind. Returns
// false if the opening, a write or the close fails.
bool write_list(const Options& options) {
  std::ofstream out(options.output, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  SplitMix64 random(options.seed);
  std::vector<char> block(records_per_block * user_record_size);
  std::uint64_t left = options.records;
  while (left > 0) {
    // The last block may be partly filled: 600 records go out as 256, 256 and 88.
    const std::size_t count = left < records_per_block ? left : records_per_block;
    for (std::size_t i = 0; i < count; ++i) {
      quillmar::tools::make_user_record(random, options.lengths,
                                        block.data() + i * user_record_size);
    }
    out.write(block.data(), static_cast<std::streamsize>(count * user_record_size));
    left -= count;
  }
  if (options.short_last > 0) {
    // A whole record is drawn and only its start written, which makes it a true prefix: "--records
    // 2 --short-last 10" ends with the first 10 bytes of the third record that "--records 3"
    // writes. The block has room for it even when no whole records were asked for.
    quillmar::tools::make_user_record(random, options.lengths, block.data());
    out.write(block.data(), static_cast<std::streamsize>(options.short_last));
  }
  // Closing flushes what is still buffered, so it must come before the state is tested; a disk
  // that fills up may show only here. Earlier write errors stay set in the stream, which is why
  // the loop does not check them.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parse_options(argc, argv);
  if (!options) return 2;
  // Comes before the writing because the output name may be empty here.
  if (options->help) {
    std::cout << usage_text;
    return 0;
  }
  if (!write_list(*options)) {
    std::cerr << "make_user_list: cannot write " << options->output << '\n';
    return 1;
  }
  return 0;
}
