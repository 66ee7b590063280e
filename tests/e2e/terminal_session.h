// The built program on a real terminal: a detached terminal server of the
// test's own, running one shell script in one pane of known size.
#pragma once

#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quillmar::e2e {

// Waits for a state of another process, not for a time: the bound only keeps
// a broken run from hanging the suite.
bool wait_until(const std::function<bool()>& condition);

// The standard output of a shell command.
std::string output_of(const std::string& command);

// A script line that runs `command` (the program and its arguments, quoted
// for the shell) as the process whose id it writes to the file "pid" first,
// whole (see TerminalSession::pid).
std::string recording_its_pid(const std::string& command);

class TerminalSession {
 public:
  static bool available();

  // Runs `script` in `directory`, on a socket in that directory, in a pane
  // of `columns` x `rows`.
  TerminalSession(const std::filesystem::path& directory, const std::string& script,
                  int columns = 80, int rows = 25);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // The screen as text, trailing spaces dropped.
  std::string screen() const;
  // The screen's rows, trailing spaces kept.
  std::vector<std::string> rows() const;
  // Whether the cursor shows, and where: "1 X,Y" from 0, then a line end.
  std::string cursor() const;
  // The scroll region's first and last row, from 0: "0 24" for the whole
  // of a 25-row screen, then a line end.
  std::string scroll_region() const;
  void type(const std::string& keys) const;
  // The window takes a new size, as a user's resize gives it.
  void resize(int columns, int rows) const;
  // A key by its name ("C-c").
  void press(const std::string& key) const;

  // The bytes typed and not yet read.
  int pending_input() const;
  // The settings of the pane's terminal as they stand.
  termios settings() const;
  void set_settings(const termios& settings) const;

  // The files that the script leaves in its directory.
  bool has(const std::string& name) const;
  std::string file(const std::string& name) const;
  // The process id that the script wrote to the file "pid". A script writes
  // it to another name and renames it, so that once the file is there it
  // holds the whole number: a half-written one reads as 0, and a signal to
  // process 0 would strike the test's own process group.
  pid_t pid() const;

 private:
  std::string tmux(const std::string& arguments) const;
  std::string pane_tty() const;

  std::filesystem::path directory_;
  std::string command_;
};

}  // namespace quillmar::e2e
