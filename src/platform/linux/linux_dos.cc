// The process services of LinuxDos.
#include "platform/linux/linux_dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/host_account.h"
#include "platform/linux/host_path.h"
#include "platform/linux/interrupted.h"
#include "platform/linux/process_state.h"
#include "platform/linux/standard_descriptors.h"

namespace quillmar::linux_host {
namespace {

constexpr int drive_c = 2;  // DOS counts drives from 0 for A:

template <class Arguments>
Bytes joined(const Arguments& arguments) {
  Bytes tail;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += arguments[i];
  }
  return tail;
}

}  // namespace

// Nothing is copied here: building the platform takes no memory, so that a
// run in an address space nearly used up gets as far as its report.
LinuxDos::LinuxDos(int argc, char** argv)
    : command_line_(argc > 1 ? std::span<char* const>(argv + 1, argv + argc)
                             : std::span<char* const>{}) {
  linux_host::open_closed_standard_descriptors();
}

LinuxDos::LinuxDos(std::vector<std::string> arguments, std::string working_directory)
    : arguments_(std::move(arguments)), working_directory_{std::move(working_directory), {}} {}

Bytes LinuxDos::command_tail() {
  return command_line_.empty() ? joined(arguments_) : joined(command_line_);
}

Bytes LinuxDos::name_path(std::string_view name) {
  return linux_host::name_path(name, working_directory_);
}

const char* LinuxDos::last_error_reason(DosError extended) {
  return linux_host::reason_text(extended, errno);
}

Bytes LinuxDos::host_path(Handle handle) {
  const linux_host::OpenFile* file = files_.find(handle);
  return file == nullptr ? Bytes{} : linux_host::descriptor_path(file->fd);
}

// Standard error shows on the console only when both are the same
// terminal: the terminal the run's console text goes to, drawn on or not.
bool LinuxDos::standard_error_apart() {
  struct stat output {};
  struct stat error {};
  if (::isatty(standard_output_fd) != 1 || ::isatty(standard_error_fd) != 1) return true;
  if (::fstat(standard_output_fd, &output) != 0 || ::fstat(standard_error_fd, &error) != 0) {
    return true;
  }
  return output.st_rdev != error.st_rdev;
}

// After what standard output was given, so that one file that takes both
// gets them in the order they were made.
void LinuxDos::standard_error_line(std::string_view text) {
  console_flush();
  if (error_kept_out_) return;
  std::string line(text);
  line += '\n';
  static_cast<void>(linux_host::write_all(standard_error_fd, line));
}

Bytes LinuxDos::typed_directory(std::string_view typed) {
  return linux_host::typed_directory_of(working_directory_, typed);
}

int LinuxDos::current_drive() { return drive_c; }

DosResult<Bytes> LinuxDos::current_directory(int drive) {
  calls_.concern().host_path(working_directory_.host.empty() ? "." : working_directory_.host);
  if (drive != 0 && drive != drive_c + 1) return calls_.failed<Bytes>(DosError::invalid_drive);
  const auto directory = linux_host::current_directory_of(working_directory_);
  if (!directory.ok()) return calls_.failed<Bytes>(directory.error);
  return directory;
}

void LinuxDos::take_over_state() { linux_host::take_over_process_state(); }

void LinuxDos::give_back_state() { linux_host::give_back_process_state(); }

}  // namespace quillmar::linux_host
