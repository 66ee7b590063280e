#include "console/key_wait.h"

#include <string_view>

namespace quillmar {
namespace {

void put(Dos& dos, std::string_view text) {
  for (const char c : text) dos.direct_console_output(c);
}

bool is_console(const DeviceInfo& info) {
  return info.character_device && (info.console_input || info.console_output);
}

}  // namespace

bool both_handles_are_console(Dos& dos) {
  return is_console(dos.device_info(standard_input)) &&
         is_console(dos.device_info(standard_output));
}

void key_wait(Dos& dos) {
  put(dos, "\r\n");
  put(dos, "Hit any key to return to system");
  dos.pause();
  dos.flush_keyboard_and_read_key();
  put(dos, "\r\n");
}

}  // namespace quillmar
