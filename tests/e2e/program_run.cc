/*
 * Starts a program in a child process with chosen streams, limits and environment, and observes it
 * from outside. start_program returns right after the fork, so its caller must reap the pid, while
 * run_program does the whole round of pipe, start, read and reap. blocked_call and
 * process_state_letter read /proc instead, which lets a test wait for a state of the run rather
 * than for a time.
 */
#include "e2e/program_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace quillmar::e2e {

namespace {

// Sets the soft and the hard limit alike; 0 leaves the inherited limit as it is.
void set_limit(int resource, std::uint64_t value) {
  if (value == 0) return;
  const rlimit limit{value, value};
  setrlimit(resource, &limit);
}

}  // namespace

// Ignored signals and the blocked mask survive exec, so without this the program would inherit
// them from the test runner. A wrapper such as nohup runs later and can still ignore its own.
void give_shell_signal_state() {
  for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
  sigset_t none{};
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

std::string read_to_end(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

pid_t start_program(const std::filesystem::path& working_directory,
                    const std::vector<std::string>& arguments, const Launch& launch) {
  std::vector<std::string> copies = launch.wrapper;
  copies.push_back(QUILLMAR_EXECUTABLE);
  copies.insert(copies.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child != 0) return child;
  const int input =
      launch.standard_input >= 0 ? launch.standard_input : open("/dev/null", O_RDONLY);
  const int output =
      launch.standard_output >= 0 ? launch.standard_output : open("/dev/null", O_WRONLY);
  // The copy made by dup2 has close-on-exec off, so a pipe end opened with O_CLOEXEC still reaches
  // the program.
  dup2(input, 0);
  dup2(output, 1);
  if (chdir(working_directory.c_str()) != 0) _exit(127);
  // No controlling terminal, so the stream width is the fixed 80 columns.
  setsid();
  give_shell_signal_state();
  set_limit(RLIMIT_FSIZE, launch.file_size_limit);
  set_limit(RLIMIT_AS, launch.address_space_limit);
  for (const std::string& variable : launch.environment)
    putenv(const_cast<char*>(variable.c_str()));
  execvp(argv[0], argv.data());
  _exit(127);
}

// A run ended by a signal gives 128 plus its number, as in a shell: SIGTERM, 15, gives 143.
int wait_for_program(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ProgramResult run_program(const std::filesystem::path& working_directory,
                          const std::vector<std::string>& arguments, Launch launch) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  launch.standard_output = pipe_fds[1];
  const pid_t child = start_program(working_directory, arguments, launch);
  close(pipe_fds[1]);
  ProgramResult result;
  // Read before reaping: a child that fills the pipe blocks until someone reads, and would never
  // exit.
  result.output = read_to_end(pipe_fds[0]);
  close(pipe_fds[0]);
  result.exit_status = wait_for_program(child);
  return result;
}

ProgramResult run_program(const std::filesystem::path& working_directory,
                          const std::vector<std::string>& arguments,
                          std::uint64_t file_size_limit) {
  Launch launch;
  launch.file_size_limit = file_size_limit;
  return run_program(working_directory, arguments, launch);
}

const std::string write_call = std::to_string(SYS_write);
const std::string key_wait_call = std::to_string(SYS_ppoll) + " 1";

std::string blocked_call(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  std::string call;
  std::string first;
  std::string second;
  in >> call >> first >> second;
  // The second argument, in hex, is the number of descriptors polled: 0x1 appends " 1", which
  // matches key_wait_call.
  if (call == std::to_string(SYS_ppoll) && !second.empty()) {
    call += " " + std::to_string(std::stoul(second, nullptr, 16));
  }
  return call;
}

char process_state_letter(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // The command name may itself hold a parenthesis, so the last one counts: in "7 (a) b) S 1" the
  // state S stands two places after it.
  const std::size_t end = text.rfind(')');
  return end == std::string::npos || end + 2 >= text.size() ? '?' : text[end + 2];
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace quillmar::e2e
