/*
 * Cuts a length-prefixed field out of a record without copying it.
 */
#include "formats/user_record.h"

#include <algorithm>

namespace quillmar {

std::string_view decode_field(const UserRecord& record, std::size_t length_offset,
                              const CallSite& site) {
  if (record.length <= length_offset) raise_failure(error::illegal_function_call, site);
  const std::size_t count = static_cast<unsigned char>(record.bytes[length_offset]);
  // Cannot wrap after the check above. With 150 bytes read, offset 136 leaves 13, even if the
  // length byte says 200.
  const std::size_t available = record.length - length_offset - 1;
  return record.view().substr(length_offset + 1, std::min(count, available));
}

}  // namespace quillmar
