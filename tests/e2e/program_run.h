// Running the built executable in a directory of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/temporary_directory.h"

namespace quillmar::e2e {

struct ProgramResult {
  int exit_status = -1;
  std::string output;  // standard output
};

// Runs the program with `arguments` in `working_directory`, standard input
// from /dev/null and standard output captured. A `file_size_limit` other
// than 0 caps the size of every file the run writes, as a full disk would
// (past it a write comes back short).
ProgramResult run_program(const std::filesystem::path& working_directory,
                          const std::vector<std::string>& arguments,
                          std::uint64_t file_size_limit = 0);

// The directories of the runs.
using test::TemporaryDirectory;

void write_file(const std::filesystem::path& path, const std::string& bytes);
std::optional<std::string> read_file(const std::filesystem::path& path);

}  // namespace quillmar::e2e
