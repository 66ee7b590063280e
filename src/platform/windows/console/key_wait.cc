#include "platform/windows/console/key_wait.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "platform/windows/native_handle.h"
#include "platform/windows/process_state.h"

namespace quillmar::windows {
namespace {

// The keys that DOS returns as an extended code, with no character, and
// Ctrl-Break, which it returns as a code 0. (F11 and F12 it never returns.)
constexpr std::array<unsigned short, 21> extended_keys{
    VK_F1,   VK_F2,  VK_F3,    VK_F4,   VK_F5,     VK_F6,     VK_F7,
    VK_F8,   VK_F9,  VK_F10,   VK_LEFT, VK_UP,     VK_RIGHT,  VK_DOWN,
    VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_INSERT, VK_DELETE, VK_CANCEL};

}  // namespace

bool ends_the_key_wait(const KeyEvent& event) {
  if (!event.down) {
    // The character that Alt and the number pad's digits made.
    return event.virtual_key == VK_MENU && event.character != 0;
  }
  if (event.alt && (event.virtual_key == VK_TAB || event.virtual_key == VK_ESCAPE)) return false;
  if (event.character != 0) return true;
  return std::ranges::find(extended_keys, event.virtual_key) != extended_keys.end();
}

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
    if (got != 1 || record.EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    const KeyEvent event{
        .down = key.bKeyDown != FALSE,
        .virtual_key = key.wVirtualKeyCode,
        .character = key.uChar.UnicodeChar,
        .alt = (key.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0};
    if (ends_the_key_wait(event)) break;
  }
  ::SetConsoleMode(input, found_mode);
}

}  // namespace quillmar::windows
