#include "platform/windows/process_state.h"

#include <windows.h>

namespace quillmar::windows {
namespace {

bool taken_over = false;
bool input_mode_changed = false;
DWORD found_input_mode = 0;

BOOL WINAPI on_console_control(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

}  // namespace

void take_over_process_state() {
  if (taken_over) return;
  ::SetConsoleCtrlHandler(on_console_control, TRUE);
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (input != nullptr && ::GetConsoleMode(input, &found_input_mode)) {
    input_mode_changed = ::SetConsoleMode(
        input, found_input_mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT)) != FALSE;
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
  ::SetConsoleCtrlHandler(on_console_control, FALSE);
}

}  // namespace quillmar::windows
