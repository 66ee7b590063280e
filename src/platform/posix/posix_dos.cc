// The process services of PosixDos.
#include "platform/posix/posix_dos.h"

#include <cstdint>

#include "platform/posix/host_path.h"
#include "platform/posix/process_state.h"
#include "platform/posix/standard_descriptors.h"
#include "platform/returned_error.h"

namespace quillmar::posix {
namespace {

constexpr int drive_c = 2;  // DOS counts drives from 0 for A:

// A function of the program's image: its address moves with the image.
void image_anchor() {}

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
PosixDos::PosixDos(int argc, char** argv)
    : command_line_(argc > 1 ? std::span<char* const>(argv + 1, argv + argc)
                             : std::span<char* const>{}) {
  posix::open_closed_standard_descriptors();
}

PosixDos::PosixDos(std::vector<std::string> arguments, std::string working_directory)
    : arguments_(std::move(arguments)), working_directory_{std::move(working_directory), {}} {}

Bytes PosixDos::command_tail() {
  return command_line_.empty() ? joined(arguments_) : joined(command_line_);
}

DosVersion PosixDos::version() { return {5, 0}; }

std::uint16_t PosixDos::load_segment() {
  // Address randomisation places the image at a page chosen anew for every
  // run: the page number is the host's load segment.
  return static_cast<std::uint16_t>((reinterpret_cast<std::uintptr_t>(&image_anchor) >> 12) &
                                    0xFFFF);
}

DosError PosixDos::extended_error() { return last_error_; }

DosError PosixDos::refuse(DosError extended) {
  last_error_ = extended;
  return returned_error(extended);
}

int PosixDos::current_drive() { return drive_c; }

DosResult<Bytes> PosixDos::current_directory(int drive) {
  if (drive != 0 && drive != drive_c + 1) return fail<Bytes>(DosError::invalid_drive);
  const auto directory = posix::current_directory_of(working_directory_);
  if (!directory.ok()) return fail<Bytes>(directory.error);
  return directory;
}

void PosixDos::take_over_state() { posix::take_over_process_state(); }

void PosixDos::give_back_state() { posix::give_back_process_state(); }

}  // namespace quillmar::posix
