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

// What the operator typed after a program's name, handed over as it stands.
// Made only by `of`, so that a braced list of arguments never becomes one.
class TypedTail {
 public:
  static TypedTail of(std::wstring text) {
    TypedTail tail;
    tail.text_ = std::move(text);
    return tail;
  }
  const std::wstring& text() const { return text_; }

 private:
  TypedTail() = default;
  std::wstring text_;
};

class ChildProcess {
 public:
  // Starts `program` with `arguments` (each quoted) in `working_directory`
  // (the test's own when empty).
  ChildProcess(const std::filesystem::path& program, const std::vector<std::wstring>& arguments,
               const std::filesystem::path& working_directory = {});
  // Starts `program` with a command line of its quoted name and `tail`, as a
  // command interpreter does; its standard error is `standard_error` (an
  // inheritable handle), or the test's own when null.
  ChildProcess(const std::filesystem::path& program, const TypedTail& tail,
               const std::filesystem::path& working_directory = {},
               windows::NativeHandle standard_error = nullptr);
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
  void start(std::wstring command_line, const std::filesystem::path& working_directory,
             windows::NativeHandle standard_error = nullptr);

  windows::OwnedHandle to_child_;
  windows::OwnedHandle from_child_;
  windows::OwnedHandle process_;
};

}  // namespace quillmar::test
