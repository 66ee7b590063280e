// What the argument asks for: a conversion, or the help or the version.
#pragma once

#include <cstdint>
#include <string_view>

namespace quillmar {

enum class Request : std::uint8_t { convert, help, version };

// `--help`, `-h`, `-?` and `/?` ask for the help, `--version` for the
// version, each only as the whole argument as typed (typed_argument): with
// anything before or after it, a trailing space too, the argument is a path
// prefix like any other.
Request request_of(std::string_view typed);

}  // namespace quillmar
