// Building user lists and the listing they should give, for tests.
#pragma once

#include <string>
#include <string_view>

namespace quillmar::test {

inline constexpr std::size_t record_size = 2089;

// A whole record with the four fields at their places; every other byte is
// filled with a pattern that no field's count reaches.
inline std::string record(std::string_view name, std::string_view street, std::string_view city,
                          std::string_view zip) {
  std::string bytes(record_size, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  const auto put = [&bytes](std::size_t offset, std::string_view text) {
    bytes[offset] = static_cast<char>(text.size());
    bytes.replace(offset + 1, text.size(), text);
  };
  put(37, name);
  put(74, street);
  put(105, city);
  put(136, zip);
  return bytes;
}

// The user block the listing holds for a record with these fields.
inline std::string block(std::string_view counter_text, std::string_view name,
                         std::string_view street, std::string_view city, std::string_view zip) {
  const std::string equals(69, '=');
  std::string text = "[SOU] " + equals + "\r\n";
  text += "RECORD    :" + std::string(counter_text) + "\r\n";
  text += "REALNAME  : " + std::string(name) + "\r\n";
  text += "STREET    : " + std::string(street) + "\r\n";
  text += "CITY-STATE: " + std::string(city) + "\r\n";
  text += "ZIPCODE   : " + std::string(zip) + "\r\n";
  text += "[EOU] " + equals + "\r\n";
  text += " \r\n";
  return text;
}

// What standard output shows before the record loop when it is a stream.
inline std::string banner_stream() {
  return "\r\nQuillmar 1.01-\xE1"
         "eta Corvessa 2.7 User Name/Address\r\n"
         "Z.Orvo  13 Mar 1995  Supplemental Release (a)\r\n\r\n";
}

}  // namespace quillmar::test
