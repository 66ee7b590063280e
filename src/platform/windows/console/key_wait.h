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

// True for an event that is a key DOS's keyboard read returns: a key
// pressed that gives a character (Alt and Ctrl with a letter too), or one of
// the keys that come as an extended code (F1 to F10, the arrows, Home, End,
// Page Up, Page Down, Insert, Delete), Ctrl-Break, or the character Alt and
// the digits of the number pad make, which comes as Alt is let go. Shift,
// Ctrl, Alt, the Windows keys and the lock keys alone are not keys, nor is
// any key let go, nor Alt-Tab and Alt-Esc, which switch windows.
bool ends_the_key_wait(const KeyEvent& event);

}  // namespace quillmar::windows
