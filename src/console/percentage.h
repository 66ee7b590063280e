// The percentage of the progress line, in the template "###%".
#pragma once

#include <cstdint>
#include <string>

namespace quillmar {

// Right-aligned in three positions and followed by "%"; a value that needs
// more positions is written whole behind the overflow marker "%".
std::string percentage_text(std::int32_t value);

}  // namespace quillmar
