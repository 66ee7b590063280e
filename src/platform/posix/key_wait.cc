#include "platform/posix/key_wait.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/file_descriptor.h"
#include "platform/posix/interrupted.h"
#include "platform/posix/process_state.h"

namespace quillmar::posix {
namespace {

// The controlling terminal, or a duplicate of standard input when that is a
// terminal of its own.
FileDescriptor open_terminal() {
  FileDescriptor tty(
      retry_on_interrupt([] { return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); }));
  if (tty.valid() || ::isatty(STDIN_FILENO) != 1) return tty;
  return FileDescriptor(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0));
}

}  // namespace

void read_fresh_key() {
  const FileDescriptor tty = open_terminal();
  if (!tty.valid()) return;
  termios saved{};
  if (::tcgetattr(tty.get(), &saved) != 0) return;
  // While the run lasts these are its settings already; they are set here
  // as well for a run that found the terminal in other hands.
  termios key{};
  key = saved;
  key.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  key.c_cc[VMIN] = 1;
  key.c_cc[VTIME] = 0;
  if (retry_on_interrupt([&] { return ::tcsetattr(tty.get(), TCSANOW, &key); }) != 0) return;
  // Keys typed before now, during the pause included, do not count.
  ::tcflush(tty.get(), TCIFLUSH);
  char c = 0;
  while (::read(tty.get(), &c, 1) < 0 && errno == EINTR && termination_signal() == 0) {
  }
  retry_on_interrupt([&] { return ::tcsetattr(tty.get(), TCSANOW, &saved); });
}

}  // namespace quillmar::posix
