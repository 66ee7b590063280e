// The whole run of the program over a platform, start-up checks included.
#pragma once

#include "platform/dos.h"

namespace quillmar {

// Returns the exit status.
int run(Dos& dos);

// For a process that has no memory to spare, not even for raising a
// failure: the report of running out of memory, through console output
// that takes none, and its exit status. Nothing else of the run happens.
int run_without_memory(Dos& dos);

}  // namespace quillmar
