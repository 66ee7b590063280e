/*
 * Runs a program with its standard input and output on two pipes and collects its output and exit
 * code. Both constructors build a single command line for start, which makes the pipes, launches
 * the child and keeps this side's ends and the process handle. read may be called while the child
 * runs; finish then closes the input, drains the output and waits, in that order. A child that
 * reads until its input ends could not leave before the first step.
 */
#include "windows/child_process.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

namespace quillmar::test {
namespace {

constexpr DWORD child_time_limit_ms = 20000;
// The exit code given to a child that outlasts the limit: finish then returns 57005, which a test
// expecting a normal status sees as a failure.
constexpr UINT timed_out = 0xDEAD;

// A pipe whose one end the child inherits.
struct Pipe {
  windows::OwnedHandle ours;
  windows::OwnedHandle theirs;
};

// CreatePipe makes both ends inheritable, so ours is taken out of inheritance afterwards. If the
// child held a copy of the write end of its own input, closing ours would never end that input.
Pipe make_pipe(bool child_reads) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!::CreatePipe(&read_end, &write_end, &inherited, 0)) throw std::runtime_error("CreatePipe");
  Pipe pipe{windows::OwnedHandle(child_reads ? write_end : read_end),
            windows::OwnedHandle(child_reads ? read_end : write_end)};
  ::SetHandleInformation(pipe.ours.get(), HANDLE_FLAG_INHERIT, 0);
  return pipe;
}

// As the command line's parser takes it back: backslashes before the closing
// quote are doubled, so that they stay backslashes. (The arguments of the
// tests hold no quotes.)
std::wstring quoted(const std::wstring& argument) {
  const std::size_t last = argument.find_last_not_of(L'\\');
  const std::size_t trailing = argument.size() - (last == std::wstring::npos ? 0 : last + 1);
  return L"\"" + argument + std::wstring(trailing, L'\\') + L"\"";
}

}  // namespace

std::filesystem::path sibling_program(const std::wstring& file_name) {
  std::wstring self(MAX_PATH, L'\0');
  self.resize(::GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
  return std::filesystem::path(self).parent_path() / file_name;
}

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::wstring>& arguments,
                           const std::filesystem::path& working_directory) {
  std::wstring command = L"\"" + program.wstring() + L"\"";
  for (const std::wstring& argument : arguments) command += L" " + quoted(argument);
  start(std::move(command), working_directory);
}

ChildProcess::ChildProcess(const std::filesystem::path& program, const TypedTail& tail,
                           const std::filesystem::path& working_directory,
                           windows::NativeHandle standard_error) {
  // The tail follows the closing quote directly, so it must bring its own leading blank if one is
  // wanted.
  start(L"\"" + program.wstring() + L"\"" + tail.text(), working_directory, standard_error);
}

void ChildProcess::start(std::wstring command_line, const std::filesystem::path& working_directory,
                         windows::NativeHandle standard_error) {
  Pipe input = make_pipe(true);
  Pipe output = make_pipe(false);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.theirs.get();
  startup.hStdOutput = output.theirs.get();
  startup.hStdError = standard_error != nullptr ? standard_error : ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, hence the string held by value. Handle
  // inheritance must be on for the child to get its pipe ends.
  if (!::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        working_directory.empty() ? nullptr : working_directory.c_str(), &startup,
                        &process)) {
    throw std::runtime_error("CreateProcessW");
  }
  process_ = windows::OwnedHandle(process.hProcess);
  ::CloseHandle(process.hThread);
  to_child_ = std::move(input.ours);
  from_child_ = std::move(output.ours);
}

ChildProcess::~ChildProcess() {
  to_child_.close();
  ::WaitForSingleObject(process_.get(), 10000);
}

std::string ChildProcess::read(std::size_t count) {
  std::string bytes;
  // A pipe hands over what it has at the moment, so one read may bring less than was asked. A
  // failed or empty read means the end, and the result is then shorter than count.
  while (bytes.size() < count) {
    char buffer[4096];
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min(count - bytes.size(), sizeof buffer));
    if (!::ReadFile(from_child_.get(), buffer, wanted, &got, nullptr) || got == 0) break;
    bytes.append(buffer, got);
  }
  return bytes;
}

unsigned long ChildProcess::finish(std::string& output) {
  to_child_.close();
  // Drained before the wait, since a child blocked on a full pipe would never exit. The bound is
  // out of reach, so only the end of the output stops it; bytes taken by earlier reads are not
  // repeated here.
  output += read(std::string::npos - 1);
  // A child that hangs fails the test instead of holding it up.
  if (::WaitForSingleObject(process_.get(), child_time_limit_ms) != WAIT_OBJECT_0) {
    ::TerminateProcess(process_.get(), timed_out);
  }
  DWORD code = 0;
  ::GetExitCodeProcess(process_.get(), &code);
  return code;
}

}  // namespace quillmar::test
