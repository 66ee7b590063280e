// The console services of PosixDos, over standard output and the terminal.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/posix/key_wait.h"
#include "platform/posix/posix_dos.h"

namespace quillmar {
namespace {

constexpr std::chrono::milliseconds key_wait_pause{500};

}  // namespace

// A terminal is the console; a device that is not a terminal (such as
// /dev/null) is a character device but not the console.
DeviceInfo PosixDos::device_info(Handle handle) {
  const posix::OpenFile* file = files_.find(handle);
  if (file == nullptr) return {};
  if (::isatty(file->fd) == 1) {
    return {.character_device = true,
            .console_input = handle == standard_input,
            .console_output = handle == standard_output};
  }
  struct stat status {};
  if (::fstat(file->fd, &status) == 0 && S_ISCHR(status.st_mode)) {
    return {.character_device = true};
  }
  return {};
}

void PosixDos::direct_console_output(char c) {
  if (::isatty(standard_output_fd) == 1) {
    screen_.direct_output(c);
  } else {
    console_.put_direct(c);
  }
}

void PosixDos::stream_output(std::string_view text) { console_.put(text); }

void PosixDos::console_flush() {
  screen_.flush();
  console_.flush();
}

void PosixDos::pause() { std::this_thread::sleep_for(key_wait_pause); }

void PosixDos::flush_keyboard_and_read_key() { posix::read_fresh_key(); }

}  // namespace quillmar
