// The whole run of the program over a platform, start-up checks included.
#pragma once

#include "platform/dos.h"

namespace quillmar {

// Returns the exit status.
int run(Dos& dos);

}  // namespace quillmar
