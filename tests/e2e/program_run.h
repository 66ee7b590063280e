// Running the built executable in a directory of its own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillmar::e2e {

struct ProgramResult {
  int exit_status = -1;
  std::string output;  // standard output
};

// Runs the program with `arguments` in `working_directory`, standard input
// from /dev/null and standard output captured.
ProgramResult run_program(const std::filesystem::path& working_directory,
                          const std::vector<std::string>& arguments);

// A fresh temporary directory, removed with the object.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The directory as an argument: its path with a trailing separator.
  std::string argument() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

void write_file(const std::filesystem::path& path, const std::string& bytes);
std::optional<std::string> read_file(const std::filesystem::path& path);

}  // namespace quillmar::e2e
