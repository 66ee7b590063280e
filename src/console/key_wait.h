// The key wait after a failed run, so the report can be read before the
// screen is handed back.
#pragma once

#include "platform/dos.h"

namespace quillmar {

// Both standard input and standard output are the console: each is a
// character device flagged as console input or console output.
bool both_handles_are_console(DosConsole& dos);

// "Hit any key to return to system", a pause, then one fresh key: keys typed
// before the pause ended do not count.
void key_wait(DosConsole& dos);

}  // namespace quillmar
