/*
 * Builds one made-up user record from a seeded generator: random bytes across the whole record
 * first, then four length-prefixed text fields on top. The text comes from fixed word tables and
 * random digits, and can be stretched or cut to a requested length. All helpers draw from the same
 * generator passed by reference, so its state carries over from field to field and from record to
 * record. The number and order of draws therefore shape the output: one extra draw changes
 * everything generated after it for the same seed.
 */
#include "synthetic_user.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace quillmar::tools {
namespace {

// Position matters in this and the other word tables, since a draw selects by index: reordering or
// resizing one changes the output for an existing seed.
constexpr std::array<std::string_view, 32> first_names{
    "James",  "Mary",   "Robert", "Patricia", "John",   "Jennifer", "Michael", "Linda",
    "David",  "Susan",  "Willis", "Barbara",  "Thomas", "Margaret", "Charles", "Dorothy",
    "Daniel", "Nancy",  "Paul",   "Karen",    "Mark",   "Betty",    "Donald",  "Helen",
    "Steven", "Sandra", "Kevin",  "Donna",    "Edward", "Carol",    "Ronald",  "Ruth"};

constexpr std::array<std::string_view, 32> last_names{
    "Smith",  "Johnson", "Williams", "Brown",    "Jones",    "Miller",   "Davis",  "Garcia",
    "Wilson", "Moore",   "Taylor",   "Anderson", "Thompson", "Martin",   "White",  "Harris",
    "Clark",  "Lewis",   "Walker",   "Hall",     "Young",    "Allen",    "King",   "Wright",
    "Hill",   "Green",   "Baker",    "Nelson",   "Carter",   "Mitchell", "Turner", "Parker"};

constexpr std::array<std::string_view, 24> street_names{
    "Oak",    "Maple",    "Cedar",  "Elm",        "Pine",    "Walnut",  "Lake",   "Hill",
    "Church", "Main",     "Park",   "Washington", "Lincoln", "Jackson", "Mill",   "River",
    "Spring", "Highland", "Sunset", "Chestnut",   "Willow",  "Meadow",  "Forest", "Center"};

constexpr std::array<std::string_view, 8> street_kinds{"St",    "Ave",  "Road",  "Lane",
                                                       "Drive", "Blvd", "Court", "Way"};

constexpr std::array<std::string_view, 24> cities{
    "Springfield, IL", "Riverside, CA", "Franklin, TN", "Greenville, SC", "Bristol, CT",
    "Clinton, IA",     "Fairview, OR",  "Salem, MA",    "Madison, WI",    "Georgetown, TX",
    "Arlington, VA",   "Ashland, KY",   "Dover, DE",    "Burlington, VT", "Manchester, NH",
    "Milton, PA",      "Newport, RI",   "Oxford, MS",   "Jackson, MI",    "Auburn, AL",
    "Dayton, OH",      "Lexington, NE", "Portland, ME", "Hudson, NY"};

// N is deduced from the table, so the index stays within it, and each pick costs one draw.
template <std::size_t N>
std::string_view pick(SplitMix64& random, const std::array<std::string_view, N>& words) {
  return words[random.below(N)];
}

// Built as text so that leading zeros survive, as in "00417".
std::string digits(SplitMix64& random, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random.below(10));
  return text;
}

std::string real_name(SplitMix64& random) {
  std::string name{pick(random, first_names)};
  // One name in three gets a middle initial, which costs an extra draw.
  if (random.below(3) == 0) {
    name += ' ';
    name += static_cast<char>('A' + random.below(26));
    name += '.';
  }
  name += ' ';
  name += pick(random, last_names);
  return name;
}

std::string street(SplitMix64& random) {
  // Adding 1 gives house numbers from 1 to 9999, never 0.
  std::string text = std::to_string(1 + random.below(9999));
  text += ' ';
  text += pick(random, street_names);
  text += ' ';
  text += pick(random, street_kinds);
  return text;
}

std::string city_state(SplitMix64& random) { return std::string{pick(random, cities)}; }

std::string zip_code(SplitMix64& random) {
  std::string zip = digits(random, 5);
  // One code in four takes the longer form, 10 characters instead of 5.
  if (random.below(4) == 0) zip += '-' + digits(random, 4);
  return zip;
}

std::string field_text(SplitMix64& random, Field field) {
  switch (field) {
    case Field::real_name:
      return real_name(random);
    case Field::street:
      return street(random);
    case Field::city_state:
      return city_state(random);
    case Field::zip_code:
      return zip_code(random);
  }
  return {};
}

// The natural text, or texts of the same kind joined by spaces and cut to
// the asked length.
std::string field_value(SplitMix64& random, Field field, std::optional<std::size_t> length) {
  std::string text = field_text(random, field);
  if (!length) return text;
  while (text.size() < *length) text += ' ' + field_text(random, field);
  // With length 8, "12345" grows to "12345 67890" and is cut to "12345 67"; with length 0 the text
  // is still drawn, then emptied.
  text.resize(*length);
  return text;
}

}  // namespace

void make_user_record(SplitMix64& random, const FieldLengths& lengths, char* record) {
  for (std::size_t at = 0; at < user_record_size; at += 8) {
    // Byte by byte, low byte first, so the list does not depend on the
    // host's byte order.
    std::uint64_t bits = random.next();
    // The min stops a last group shorter than 8 bytes at the record's end; that group still uses
    // one full draw.
    for (std::size_t k = at; k < std::min(at + 8, user_record_size); ++k, bits >>= 8) {
      record[k] = static_cast<char>(bits & 0xff);
    }
  }
  for (std::size_t i = 0; i < field_count; ++i) {
    // The cast relies on Field, lengths and length_offsets sharing one order.
    const std::string value = field_value(random, static_cast<Field>(i), lengths[i]);
    record[length_offsets[i]] = static_cast<char>(value.size());
    // No terminator is written; bytes after the text keep their random fill.
    std::memcpy(record + length_offsets[i] + 1, value.data(), value.size());
  }
}

}  // namespace quillmar::tools
