#include "platform/posix/key_wait.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/posix/file_descriptor.h"
#include "platform/posix/interrupted.h"

namespace quillmar::posix {

void read_fresh_key() {
  FileDescriptor tty(
      retry_on_interrupt([] { return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); }));
  if (!tty.valid()) return;
  termios saved{};
  if (::tcgetattr(tty.get(), &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSAFLUSH drops the type-ahead as the new settings take hold.
  if (retry_on_interrupt([&] { return ::tcsetattr(tty.get(), TCSAFLUSH, &raw); }) != 0) return;
  char key = 0;
  retry_on_interrupt([&] { return ::read(tty.get(), &key, 1); });
  retry_on_interrupt([&] { return ::tcsetattr(tty.get(), TCSANOW, &saved); });
}

}  // namespace quillmar::posix
