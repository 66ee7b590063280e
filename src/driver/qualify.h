// Qualified names: the full upper-case path with drive on which every open
// and the deletion work.
#pragma once

#include <string_view>

#include "console/run_error.h"
#include "platform/dos.h"

namespace quillmar {

enum class Purpose { open, remove };

// Drive, root and current directory completed, upper-cased; a drive whose
// current directory cannot be had fails with "Device unavailable".
Bytes qualify(Dos& dos, std::string_view name, Purpose purpose,
              const CallSite& site = CallSite::current());

}  // namespace quillmar
