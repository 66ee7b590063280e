// Running the built executable in a directory of its own.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/temporary_directory.h"

namespace quillmar::e2e {

struct ProgramResult {
  int exit_status = -1;
  std::string output;  // standard output
};

// How a run is started: as a shell starts it (every signal at its default
// action and none blocked, whatever the test runner holds), in a session of
// its own without a controlling terminal, with what is asked here.
struct Launch {
  // Caps the size of every file the run writes (a shell's ulimit -f, in
  // bytes); 0 for none.
  std::uint64_t file_size_limit = 0;
  // Caps the process's address space (ulimit -v, in bytes); 0 for none.
  std::uint64_t address_space_limit = 0;
  // "NAME=value", set for the run.
  std::vector<std::string> environment;
  // A program that starts the run with its own arguments first, as
  // {"nohup"}; empty for none.
  std::vector<std::string> wrapper;
  // The descriptors the run gets as standard input and output; -1 for
  // /dev/null and for a pipe that run_program reads.
  int standard_input = -1;
  int standard_output = -1;
};

// Gives the calling process (a child about to start a run) what a shell
// gives a command it starts: every signal at its default action and none
// blocked. A test runner may hold others (Python ignores SIGXFSZ and hands
// that on), which would hide what the run does itself.
void give_shell_signal_state();

// What comes from `fd` until its end.
std::string read_to_end(int fd);

// Starts the program with `arguments` in `working_directory`; returns its
// process id.
pid_t start_program(const std::filesystem::path& working_directory,
                    const std::vector<std::string>& arguments, const Launch& launch);

// Waits for the run to end: its exit status, or 128 and the signal that
// ended it.
int wait_for_program(pid_t pid);

// Runs the program with `arguments` in `working_directory`, standard input
// from /dev/null and standard output captured.
ProgramResult run_program(const std::filesystem::path& working_directory,
                          const std::vector<std::string>& arguments, Launch launch);

// The same with a file size limit alone (0 for none).
ProgramResult run_program(const std::filesystem::path& working_directory,
                          const std::vector<std::string>& arguments,
                          std::uint64_t file_size_limit = 0);

// The host calls a run waits in: a write that the reader holds up, and the
// wait for a key (or for the termination that ends it), a poll of one
// descriptor where the pause before it polls none.
extern const std::string write_call;
extern const std::string key_wait_call;

// The host call a process is blocked in, by its number (for a poll with the
// number of descriptors polled), as the kernel shows it; "running" while it
// runs.
std::string blocked_call(pid_t pid);

// The letter of the process's state: 'T' when stopped.
char process_state_letter(pid_t pid);

// The directories of the runs.
using test::TemporaryDirectory;

void write_file(const std::filesystem::path& path, const std::string& bytes);
std::optional<std::string> read_file(const std::filesystem::path& path);

}  // namespace quillmar::e2e
