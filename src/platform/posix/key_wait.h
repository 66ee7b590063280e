// The key wait on the controlling terminal.
#pragma once

namespace quillmar::posix {

// Empties the terminal's type-ahead, then reads one key without echo; every
// key counts, Ctrl-C too. The terminal is the controlling one, or standard
// input when there is none; without a terminal there is no key to wait for.
// A termination signal ends the wait without a key.
void read_fresh_key();

}  // namespace quillmar::posix
