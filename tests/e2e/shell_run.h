// Running the built program from a shell script, as an operator, cron or a
// service manager would: with the descriptors, links and limits the script
// sets up.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quillmar::e2e {

struct ShellResult {
  int exit_status = -1;  // the script's status; 128 + n for death by signal n
  std::string output;    // standard output and standard error of the script
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs `script` with /bin/sh in `working_directory`, standard input from
// /dev/null, no controlling terminal, every signal at its default and none
// blocked, as a login shell would start it. The script finds the program in
// "$QUILLMAR" and the fault shim in "$QUILLMAR_SHIM"; `environment` is added.
ShellResult run_shell(const std::filesystem::path& working_directory, const std::string& script,
                      const Environment& environment = {});

}  // namespace quillmar::e2e
