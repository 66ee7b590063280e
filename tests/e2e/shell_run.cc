/*
 * Forks a child that becomes /bin/sh running the script, while the parent drains the shared output
 * pipe to its end before reaping the child, so long output cannot block the script.
 */
#include "e2e/shell_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "e2e/program_run.h"

namespace quillmar::e2e {

ShellResult run_shell(const std::filesystem::path& working_directory, const std::string& script,
                      const Environment& environment) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    give_shell_signal_state();
    const int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, 0);
    dup2(pipe_fds[1], 1);
    dup2(pipe_fds[1], 2);
    if (null_fd > 2) close(null_fd);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    if (chdir(working_directory.c_str()) != 0) _exit(127);
    setsid();
    setenv("QUILLMAR", QUILLMAR_EXECUTABLE, 1);
    setenv("QUILLMAR_SHIM", QUILLMAR_FAULT_SHIM, 1);
    // A sanitizer build wants its runtime first among the loaded libraries;
    // the shim comes before it, and that is all right.
    const char* asan = getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS",
           ((asan != nullptr ? std::string(asan) + ":" : "") + "verify_asan_link_order=0").c_str(),
           1);
    // Set last, so a pair given by the test replaces an inherited variable or one set above.
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent's write end must go before the read: a pipe ends only when no process holds its
  // write end, so read_to_end would otherwise wait forever.
  close(pipe_fds[1]);
  ShellResult result;
  result.output = read_to_end(pipe_fds[0]);
  close(pipe_fds[0]);
  result.exit_status = wait_for_program(child);
  return result;
}

}  // namespace quillmar::e2e
