#include "platform/windows/key_wait.h"

#include <windows.h>

#include <array>

#include "platform/windows/native_handle.h"
#include "platform/windows/process_state.h"

namespace quillmar::windows {

void read_fresh_key() {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD found_mode = 0;
  OwnedHandle console;
  if (input == nullptr || !::GetConsoleMode(input, &found_mode)) {
    console = OwnedHandle(::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        0, nullptr));
    input = console.get();
    if (!console.valid() || !::GetConsoleMode(input, &found_mode)) return;
  }
  // Without processed input Ctrl-C comes as a key; without line input and
  // echo a key comes at once and shows nothing.
  ::SetConsoleMode(input, found_mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT |
                                                           ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
  // Keys typed before now, during the pause included, do not count.
  ::FlushConsoleInputBuffer(input);
  // A termination requested meanwhile ends the wait; the platform acts on it
  // at its next call.
  const std::array<HANDLE, 2> awaited{input, termination_event()};
  for (;;) {
    if (::WaitForMultipleObjects(awaited.size(), awaited.data(), FALSE, INFINITE) !=
        WAIT_OBJECT_0) {
      break;
    }
    INPUT_RECORD record{};
    DWORD got = 0;
    if (!::ReadConsoleInputW(input, &record, 1, &got)) break;
    if (got == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) break;
  }
  ::SetConsoleMode(input, found_mode);
}

}  // namespace quillmar::windows
