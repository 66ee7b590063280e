// The key wait on the console's keyboard.
#pragma once

namespace quillmar::windows {

// Empties the console's input and waits for one key pressed after that,
// Ctrl-C included; no echo. Standard input when it is the console, else the
// process's console; without one, returns at once. A termination requested
// meanwhile ends the wait too.
void read_fresh_key();

}  // namespace quillmar::windows
