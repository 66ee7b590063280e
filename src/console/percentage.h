// The percentage of the progress line: the share of the list read, and its
// text in the template "###%".
#pragma once

#include <cstdint>
#include <string>

namespace quillmar {

// The share of the list read, in whole percent: the exact product divided
// by the list length, a quotient halfway between two integers going to the
// even one.
std::int32_t percentage(std::int32_t bytes_read, std::int32_t list_length);

// Right-aligned in three positions and followed by "%"; a value that needs
// more positions is written whole behind the overflow marker "%".
std::string percentage_text(std::int32_t value);

}  // namespace quillmar
