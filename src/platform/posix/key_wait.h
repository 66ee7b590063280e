// The key wait on the controlling terminal.
#pragma once

namespace quillmar::posix {

// Empties the terminal's type-ahead, then reads one key without echo; every
// key counts, Ctrl-C too. Without a terminal there is no key to wait for.
void read_fresh_key();

}  // namespace quillmar::posix
