// Made-up user records in the board's user-list layout.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "formats/user_record.h"
#include "splitmix64.h"

namespace quillmar::tools {

// The four address fields, in record order.
enum class Field { real_name, street, city_state, zip_code };
inline constexpr std::size_t field_count = 4;

// Where each field's length byte sits, as the program reads it; its
// characters follow it.
inline constexpr std::array<std::size_t, field_count> length_offsets{
    real_name_offset, street_offset, city_state_offset, zip_code_offset};

// A fixed length per field, or none for the natural length of the made-up
// text (which always fits the field's room).
using FieldLengths = std::array<std::optional<std::size_t>, field_count>;

// Fills `record` (user_record_size bytes) with the next user drawn from `random`.
// Every byte is drawn, not only the fields, so the bytes the conversion must
// ignore are not conveniently zero. The fields are written in record order,
// so a field longer than its room is overwritten from the next length byte
// on: what a reader of the long field then finds there is the next field.
void make_user_record(SplitMix64& random, const FieldLengths& lengths, char* record);

}  // namespace quillmar::tools
