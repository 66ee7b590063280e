// Takes over the process state as a run does, with a termination hook that
// writes "closed", then faults:
//
//   raise_fault stack|divide|illegal
#include <windows.h>

#include <string_view>

#include "fixtures/stack_overflow.h"
#include "platform/terminable_dos.h"
#include "platform/windows/console/console_termination.h"
#include "platform/windows/windows_dos.h"

namespace {

volatile int dividend = 7;
volatile int zero = 0;

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  quillmar::windows::WindowsDos host(quillmar::Bytes{});
  quillmar::windows::ConsoleTermination termination;
  quillmar::TerminableDos dos(host, termination);
  dos.take_over_state();
  dos.set_termination_hook([] {
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), "closed\r\n", 8, &written, nullptr);
  });
  const std::wstring_view fault = argv[1];
  if (fault == L"stack") return quillmar::test::overflow_the_stack(1);
  if (fault == L"divide") return dividend / zero;
  if (fault == L"illegal") __builtin_trap();
  return 2;
}
