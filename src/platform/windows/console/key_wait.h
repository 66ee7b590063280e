// The key wait on the console's keyboard.
#pragma once

namespace quillmar::windows {

// Empties the console's input and waits for one key pressed after that,
// Ctrl-C included; no echo. Standard input when it is the console, else the
// process's console; without one, returns at once. A termination requested
// meanwhile ends the wait too.
void read_fresh_key();

// One key event of the console, as `ends_the_key_wait` reads it.
struct KeyEvent {
  bool down = false;
  unsigned short virtual_key = 0;
  wchar_t character = 0;
  bool alt = false;  // either Alt key held
};

// True for an event that DOS's keyboard read returns as a key:
// - a key pressed that gives a character, Alt and Ctrl with a letter too;
// - a key that comes as an extended code: F1 to F10, the arrows, Home, End,
//   Page Up, Page Down, Insert, Delete;
// - Ctrl-Break;
// - the character that Alt and the number pad's digits make, which comes as
//   Alt is let go.
// Not keys: Shift, Ctrl, Alt, the Windows keys and the lock keys alone, any
// key let go, and Alt-Tab and Alt-Esc, which switch windows.
bool ends_the_key_wait(const KeyEvent& event);

}  // namespace quillmar::windows
