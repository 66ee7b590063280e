// A pseudo-terminal: the test plays the terminal on the master side.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace quillmar::test {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool valid() const { return slave_ >= 0; }
  // Leaves the terminal's side to the processes started on it: once the
  // last of them has closed it, a read takes every byte they sent, however
  // late the host hands them over, and then ends.
  void hand_over_slave() {
    if (slave_ >= 0) ::close(slave_);
    slave_ = -1;
  }
  int master() const { return master_; }
  int slave() const { return slave_; }

  bool set_size(unsigned short rows, unsigned short columns) const {
    const winsize size{.ws_row = rows, .ws_col = columns, .ws_xpixel = 0, .ws_ypixel = 0};
    return ::ioctl(slave_, TIOCSWINSZ, &size) == 0;
  }
  termios settings() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    return now;
  }

  // What the other side sent, waiting up to `wait_ms` for each part, until
  // `bytes` came or nothing more comes.
  std::string read(std::size_t bytes = std::string::npos, int wait_ms = 1000) const {
    std::string got;
    while (got.size() < bytes) {
      pollfd ready{.fd = master_, .events = POLLIN, .revents = 0};
      if (::poll(&ready, 1, wait_ms) <= 0) break;
      char buffer[4096];
      const ssize_t count = ::read(master_, buffer, sizeof buffer);
      if (count <= 0) break;
      got.append(buffer, static_cast<std::size_t>(count));
    }
    return got;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

}  // namespace quillmar::test
