// The user record of USER.LST and its four length-prefixed address fields.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "errors/run_error.h"

namespace quillmar {

inline constexpr std::size_t user_record_size = 2089;

// The length bytes of the fields; the characters follow each one.
inline constexpr std::size_t real_name_offset = 37;
inline constexpr std::size_t street_offset = 74;
inline constexpr std::size_t city_state_offset = 105;
inline constexpr std::size_t zip_code_offset = 136;

// One record as read: 2089 bytes, fewer only for the last record of a list
// whose length is not a multiple of 2089.
struct UserRecord {
  std::array<char, user_record_size> bytes{};
  std::size_t length = 0;

  std::string_view view() const { return {bytes.data(), length}; }
};

// The field whose length byte stands at `length_offset`: that many bytes
// from the next offset on, but none past the end of the record. A record
// with no byte at the length offset fails with "Illegal function call".
// The field is a view into `record`.
inline std::string_view decode_field(const UserRecord& record, std::size_t length_offset,
                                     const CallSite& site = CallSite::current()) {
  if (record.length <= length_offset) raise_failure(ReportNumber::illegal_function_call, site);
  const std::size_t count = static_cast<unsigned char>(record.bytes[length_offset]);
  const std::size_t available = record.length - length_offset - 1;
  return record.view().substr(length_offset + 1, std::min(count, available));
}

}  // namespace quillmar
