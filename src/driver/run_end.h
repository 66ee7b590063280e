// How a run that did not fail ended, for its exit status.
#pragma once

#include <cstdint>

namespace quillmar {

enum class RunEnd : std::uint8_t {
  listed,          // USERLIST.TXT holds the listing of the list that was read
  asked,           // the help or the version was asked for
  nothing_listed,  // no argument, or a missing or empty list
};

}  // namespace quillmar
