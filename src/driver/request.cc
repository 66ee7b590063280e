/*
 * Compares the whole argument byte for byte, so "--HELP" or an empty argument is a conversion.
 */
#include "driver/request.h"

#include <array>

namespace quillmar {

Request request_of(std::string_view typed) {
  constexpr std::array<std::string_view, 4> help{"--help", "-h", "-?", "/?"};
  for (const std::string_view option : help) {
    if (typed == option) return Request::help;
  }
  return typed == "--version" ? Request::version : Request::convert;
}

}  // namespace quillmar
