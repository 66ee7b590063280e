#include "console/key_wait.h"

#include <string_view>

namespace quillmar {
namespace {

void put(Dos& dos, std::string_view text) {
  for (const char c : text) dos.direct_console_output(c);
}

}  // namespace

bool both_handles_are_console(Dos& dos) {
  return dos.device_info(standard_input).console_input &&
         dos.device_info(standard_output).console_output;
}

void key_wait(Dos& dos) {
  put(dos, "\r\nHit any key to return to system");
  dos.pause();
  dos.flush_keyboard_and_read_key();
  put(dos, "\r\n");
}

}  // namespace quillmar
