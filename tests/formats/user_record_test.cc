/*
 * Checks decode_field() on records built by hand: whole fields, length bytes that reach past their
 * field, and records that end early. record_of() fills the bytes with a pattern and set_field()
 * lays a field over it; where a length runs over, the expected text is cut from record.view().
 */
#include "formats/user_record.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmar {
namespace {

UserRecord record_of(std::size_t length) {
  UserRecord record;
  // The whole array is filled, even beyond length, so bytes read past a short record's end would
  // show as extra text.
  for (std::size_t i = 0; i < record.bytes.size(); ++i)
    record.bytes[i] = static_cast<char>(i % 251);
  record.length = length;
  return record;
}

void set_field(UserRecord& record, std::size_t offset, std::string_view text) {
  record.bytes[offset] = static_cast<char>(text.size());
  text.copy(record.bytes.data() + offset + 1, text.size());
}

TEST(DecodeFieldTest, TakesTheLengthByteAndThatManyCharacters) {
  UserRecord record = record_of(user_record_size);
  set_field(record, real_name_offset, "ALICE");
  set_field(record, street_offset, "");
  // The explicit size 6 keeps the string from ending at its NUL.
  set_field(record, city_state_offset, std::string("A\0\r\n\x1a\xff", 6));
  EXPECT_EQ(decode_field(record, real_name_offset), "ALICE");
  EXPECT_EQ(decode_field(record, street_offset), "");
  EXPECT_EQ(decode_field(record, city_state_offset), std::string("A\0\r\n\x1a\xff", 6));
}

TEST(DecodeFieldTest, LengthBeyondCapacityRunsIntoTheNextField) {
  UserRecord record = record_of(user_record_size);
  record.bytes[real_name_offset] = 40;
  EXPECT_EQ(decode_field(record, real_name_offset), record.view().substr(38, 40));
  // Where char is signed this byte holds -1, so it must be read as unsigned to give 255.
  record.bytes[real_name_offset] = static_cast<char>(255);
  EXPECT_EQ(decode_field(record, real_name_offset), record.view().substr(38, 255));
  record.bytes[zip_code_offset] = static_cast<char>(255);
  EXPECT_EQ(decode_field(record, zip_code_offset), record.view().substr(137, 255));
}

TEST(DecodeFieldTest, ShortRecordCutsOrFails) {
  UserRecord record = record_of(200);
  record.bytes[zip_code_offset] = 100;
  // Of the 100 characters asked for, 200 - 137 = 63 are left.
  EXPECT_EQ(decode_field(record, zip_code_offset), record.view().substr(137, 63));

  record = record_of(real_name_offset + 1);  // ends right after the length byte
  record.bytes[real_name_offset] = 30;
  EXPECT_EQ(decode_field(record, real_name_offset), "");

  for (const std::size_t offset :
       {real_name_offset, street_offset, city_state_offset, zip_code_offset}) {
    // With length equal to the offset, the length byte itself lies just outside the record.
    record = record_of(offset);
    try {
      decode_field(record, offset);
      ADD_FAILURE() << "no failure at offset " << offset;
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.number(), ReportNumber::illegal_function_call);
    }
  }
}

}  // namespace
}  // namespace quillmar
