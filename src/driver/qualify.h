// Qualified names: the full upper-case path with drive on which every open
// and the deletion work.
#pragma once

#include <string_view>

#include "errors/run_error.h"
#include "platform/dos.h"

namespace quillmar {

// Wildcards are refused in a name to be opened and allowed in one to be
// removed, which is searched for.
enum class Purpose { open, remove };

// The name with drive, root and current directory completed, upper-cased,
// its "." and ".." parts followed and each part shaped to a short name.
// Fails with "Device unavailable" when the drive's current directory cannot
// be had, and with "Bad file name" for a name that cannot be a file's: a
// refused character, a misplaced dot, more than 129 characters, a wildcard
// in a name to be opened, or a device name. The 129 characters are counted
// over the drive, the root and what the name adds, not over the current
// directory put in front of a relative name: that is the host's, of any
// depth.
Bytes qualify(DosFiles& dos, std::string_view name, Purpose purpose,
              const CallSite& site = CallSite::current());

}  // namespace quillmar
