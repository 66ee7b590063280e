// A program of the build run as a process of its own, its standard input
// and output on pipes of the test.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/windows/native_handle.h"

namespace quillmar::test {

// A program beside the test binary, by its file name.
std::filesystem::path sibling_program(const std::wstring& file_name);

class ChildProcess {
 public:
  // Starts `program` with `arguments` (each quoted) in `working_directory`
  // (the test's own when empty).
  ChildProcess(const std::filesystem::path& program, const std::vector<std::wstring>& arguments,
               const std::filesystem::path& working_directory = {});
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Ends the child's input and waits for it.
  ~ChildProcess();

  // Reads standard output until it has `count` bytes or ends.
  std::string read(std::size_t count);
  // Ends the child's input, reads its output to the end and waits for it;
  // its exit code.
  unsigned long finish(std::string& output);

 private:
  windows::OwnedHandle to_child_;
  windows::OwnedHandle from_child_;
  windows::OwnedHandle process_;
};

}  // namespace quillmar::test
