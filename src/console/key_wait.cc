/*
 * Tests whether both standard handles are the console, and holds the screen after a failure with a
 * prompt, a pause and a key read.
 */
#include "console/key_wait.h"

#include <string_view>

#include "console/console.h"
#include "console/failure_report.h"

namespace quillmar {
bool both_handles_are_console(DosConsole& dos) {
  return is_console(dos.device_info(standard_input)) &&
         is_console(dos.device_info(standard_output));
}

void key_wait(DosConsole& dos) {
  write_direct(dos, {"\r\n", "Hit any key to return to system"});
  dos.pause();
  dos.flush_keyboard_and_read_key();
  write_direct(dos, {"\r\n"});
}

}  // namespace quillmar
