/*
 * Drives a tmux server through shell commands, each run by popen and addressed to the server by
 * the socket path kept in command_. The constructor writes the script and starts the session "run"
 * that later commands target; the destructor kills the server. Terminal settings and unread input
 * come from the pane's tty, opened directly, while the script signals its progress through files
 * in the shared directory.
 */
#include "e2e/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "e2e/program_run.h"

namespace quillmar::e2e {

bool wait_until(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The condition is tested before the deadline, so it runs at least once, and one that blocks can
  // overrun the bound.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::string output_of(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> buffer{};
  for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    output.append(buffer.data(), got);
  }
  ::pclose(pipe);
  return output;
}

std::string recording_its_pid(const std::string& command) {
  // For 'prog' 'arg', the inner shell gets prog as $0 and arg in "$@"; exec keeps the process id,
  // so the $$ written earlier is the program's own.
  return "sh -c 'echo $$ > pid.new; mv pid.new pid; exec \"$0\" \"$@\"' " + command;
}

bool TerminalSession::available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TerminalSession::TerminalSession(const std::filesystem::path& directory, const std::string& script,
                                 int columns, int rows)
    : directory_(directory),
      command_("env LC_ALL=C.UTF-8 tmux -u -f /dev/null -S '" +
               (directory / "tmux.socket").string() + "' ") {
  // The script must be in place before the session starts, since the pane runs it at once.
  write_file(directory / "script.sh", script);
  tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
       " -s run 'cd \"" + directory.string() + "\" && exec sh script.sh'");
}

TerminalSession::~TerminalSession() { tmux("kill-server"); }

std::string TerminalSession::tmux(const std::string& arguments) const {
  return output_of(command_ + arguments + " 2>/dev/null");
}

std::string TerminalSession::screen() const { return tmux("capture-pane -p -t run"); }

std::vector<std::string> TerminalSession::rows() const {
  std::vector<std::string> rows;
  std::istringstream lines(tmux("capture-pane -p -N -t run"));
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  return rows;
}

std::string TerminalSession::cursor() const {
  return tmux("display -p -t run '#{cursor_flag} #{cursor_x},#{cursor_y}'");
}

std::string TerminalSession::scroll_region() const {
  return tmux("display -p -t run '#{scroll_region_upper} #{scroll_region_lower}'");
}

void TerminalSession::resize(int columns, int rows) const {
  tmux("resize-window -t run -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TerminalSession::type(const std::string& keys) const {
  // With -l the text goes in literally: "Enter" is five letters here, but one key in press(). The
  // keys sit in single quotes, so they must contain none.
  tmux("send-keys -t run -l '" + keys + "'");
}

void TerminalSession::press(const std::string& key) const {
  tmux("send-keys -t run '" + key + "'");
}

std::string TerminalSession::pane_tty() const {
  // tmux ends its answer with a newline, which would spoil the path for open().
  std::string tty = tmux("display-message -p -t run '#{pane_tty}'");
  while (!tty.empty() && tty.back() == '\n') tty.pop_back();
  return tty;
}

int TerminalSession::pending_input() const {
  // Stays -1 when the tty cannot be opened, which keeps failure apart from 0, nothing waiting.
  int count = -1;
  const int fd = ::open(pane_tty().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return count;
  ::ioctl(fd, FIONREAD, &count);
  ::close(fd);
  return count;
}

termios TerminalSession::settings() const {
  termios now{};
  const int fd = ::open(pane_tty().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) {
    ::tcgetattr(fd, &now);
    ::close(fd);
  }
  return now;
}

void TerminalSession::set_settings(const termios& settings) const {
  const int fd = ::open(pane_tty().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return;
  ::tcsetattr(fd, TCSANOW, &settings);
  ::close(fd);
}

bool TerminalSession::has(const std::string& name) const {
  return std::filesystem::exists(directory_ / name);
}

std::string TerminalSession::file(const std::string& name) const {
  return read_file(directory_ / name).value_or("");
}

// A missing file reads as "" and so gives 0; wait for has("pid") first.
pid_t TerminalSession::pid() const { return static_cast<pid_t>(std::atoi(file("pid").c_str())); }

}  // namespace quillmar::e2e
