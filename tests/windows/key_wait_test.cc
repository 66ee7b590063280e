// Which console key events end the key wait: the keys DOS's keyboard read
// returns, and nothing else.
#include "platform/windows/console/key_wait.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace quillmar::test {
namespace {

using windows::KeyEvent;

// One key event and whether it ends the wait. The rows fill the event with key down, virtual key
// code, character and Alt held, in that order.
struct Case {
  const char* what;
  KeyEvent event;
  bool ends;
};

TEST(KeyWait, EndsOnlyOnAKeyDosReturns) {
  // Neighbouring rows show what decides. Esc ends the wait alone but not with Alt held, while a
  // letter ends it either way. Letting Alt go counts only when it carries a character, which is
  // how Windows delivers a number pad entry: 0xE1 ends the wait, 0 does not. Keys without a
  // character are told apart by their code, so F10 ends it and F12 does not.
  const Case cases[] = {
      {"a letter", {true, 'X', L'x', false}, true},
      {"Enter", {true, VK_RETURN, L'\r', false}, true},
      {"Esc", {true, VK_ESCAPE, 0x1B, false}, true},
      {"Ctrl-C", {true, 'C', 0x03, false}, true},
      {"Alt with a letter", {true, 'X', L'x', true}, true},
      {"F1", {true, VK_F1, 0, false}, true},
      {"F10", {true, VK_F10, 0, false}, true},
      {"an arrow", {true, VK_UP, 0, false}, true},
      {"Delete", {true, VK_DELETE, 0, false}, true},
      {"Ctrl-Break", {true, VK_CANCEL, 0, false}, true},
      {"Alt and the number pad", {false, VK_MENU, L'\xE1', false}, true},
      {"Shift", {true, VK_SHIFT, 0, false}, false},
      {"Ctrl", {true, VK_CONTROL, 0, false}, false},
      {"Alt", {true, VK_MENU, 0, true}, false},
      {"a Windows key", {true, VK_LWIN, 0, false}, false},
      {"Caps Lock", {true, VK_CAPITAL, 0, false}, false},
      {"Num Lock", {true, VK_NUMLOCK, 0, false}, false},
      {"F12", {true, VK_F12, 0, false}, false},
      {"Alt-Tab", {true, VK_TAB, L'\t', true}, false},
      {"Alt-Esc", {true, VK_ESCAPE, 0x1B, true}, false},
      {"a letter let go", {false, 'X', L'x', false}, false},
      {"Alt let go", {false, VK_MENU, 0, false}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(windows::ends_the_key_wait(c.event), c.ends) << c.what;
}

}  // namespace
}  // namespace quillmar::test
