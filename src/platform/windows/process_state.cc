#include "platform/windows/process_state.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <string_view>

#include "platform/host/low_level_fault.h"

namespace quillmar::windows {
namespace {

constexpr UINT closed_console_status = 128 + 1;    // as a hang-up
constexpr UINT logoff_shutdown_status = 128 + 15;  // as a termination
// Windows ends a process some 5 seconds after a close event; the handler
// waits a little less for the program's own end.
constexpr DWORD close_wait_ms = 4500;
// The reporter's stack: the program's closing runs on it.
constexpr SIZE_T fault_reporter_stack = 256 * 1024;

std::atomic<UINT> pending_status{0};
HANDLE requested_event = nullptr;
bool taken_over = false;
bool input_mode_changed = false;
DWORD found_input_mode = 0;
void* fault_handler = nullptr;
std::atomic<bool> fault_closing_started{false};
HANDLE fault_event = nullptr;
FaultClosing fault_closing = nullptr;
void* fault_closing_context = nullptr;

struct HostFault {
  DWORD code;
  LowLevelFault fault;
};

// The host's faults as the reports know them (low_level_fault.h).
constexpr std::array<HostFault, 4> low_level_faults{{
    {EXCEPTION_STACK_OVERFLOW, LowLevelFault::stack_overflow},
    {EXCEPTION_ACCESS_VIOLATION, LowLevelFault::stack_overflow},
    {EXCEPTION_ILLEGAL_INSTRUCTION, LowLevelFault::floating_point_not_loaded},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, LowLevelFault::integer_divide_by_zero},
}};

std::atomic<const HostFault*> reported_fault{nullptr};

// One character at a time, as every report is written.
void write_direct(std::string_view text) {
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  for (const char c : text) {
    DWORD written = 0;
    ::WriteFile(output, &c, 1, &written, nullptr);
  }
}

BOOL WINAPI on_console_control(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      pending_status.store(event == CTRL_CLOSE_EVENT ? closed_console_status
                                                     : logoff_shutdown_status);
      if (requested_event != nullptr) ::SetEvent(requested_event);
      // The program ends the process at its next call; if it makes none in
      // time, the default handler ends it.
      ::Sleep(close_wait_ms);
      return FALSE;
    default:
      return FALSE;
  }
}

// The fault reported, on the reporter's own stack: the faulting thread's
// may be used up.
DWORD WINAPI report_fault(void*) {
  ::WaitForSingleObject(fault_event, INFINITE);
  const HostFault* fault = reported_fault.load();
  // The program's closing comes first: it sends the console text still
  // gathered and gives the screen back, so the report follows everything
  // written before the fault.
  if (fault_closing != nullptr && !fault_closing_started.exchange(true)) {
    fault_closing(fault_closing_context);
  }
  write_low_level_fault_report(fault->fault, write_direct);
  give_back_process_state();
  ::ExitProcess(static_cast<UINT>(low_level_fault_status));
}

// On the faulting thread, with as little stack as it takes: the reporter
// takes over, and this thread waits for the end. A vectored handler, since
// after a stack overflow no later handler may get to run.
LONG WINAPI on_fault(EXCEPTION_POINTERS* exception) {
  const DWORD code = exception->ExceptionRecord->ExceptionCode;
  const auto* fault = std::ranges::find(low_level_faults, code, &HostFault::code);
  if (fault == low_level_faults.end() || fault_event == nullptr) return EXCEPTION_CONTINUE_SEARCH;
  reported_fault.store(fault);
  ::SetEvent(fault_event);
  ::Sleep(INFINITE);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void take_over_process_state() {
  if (taken_over) return;
  if (requested_event == nullptr) requested_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (fault_event == nullptr) {
    fault_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE reporter = ::CreateThread(nullptr, fault_reporter_stack, report_fault, nullptr,
                                           STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (reporter != nullptr) ::CloseHandle(reporter);
  }
  fault_handler = ::AddVectoredExceptionHandler(1, on_fault);
  ::SetConsoleCtrlHandler(on_console_control, TRUE);
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (input != nullptr && ::GetConsoleMode(input, &found_input_mode)) {
    input_mode_changed =
        ::SetConsoleMode(input, found_input_mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT)) !=
        FALSE;
  }
  taken_over = true;
}

void give_back_process_state() {
  if (!taken_over) return;
  taken_over = false;
  if (input_mode_changed) {
    ::SetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), found_input_mode);
    input_mode_changed = false;
  }
  if (fault_handler != nullptr) ::RemoveVectoredExceptionHandler(fault_handler);
  fault_handler = nullptr;
  // The handler stays while a termination is on its way: it keeps the
  // event's thread waiting for the end below.
  if (pending_status.load() == 0) ::SetConsoleCtrlHandler(on_console_control, FALSE);
}

const std::atomic<unsigned>& termination_request() { return pending_status; }

NativeHandle termination_event() {
  if (requested_event == nullptr) requested_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return requested_event;
}

void end_for_termination() {
  const UINT status = pending_status.load();
  give_back_process_state();
  ::ExitProcess(status != 0 ? status : logoff_shutdown_status);
}

void set_fault_closing(FaultClosing closing, void* context) {
  fault_closing = closing;
  fault_closing_context = context;
}

}  // namespace quillmar::windows
