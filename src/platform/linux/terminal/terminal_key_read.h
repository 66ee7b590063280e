// The platform's part of the key wait: the pause and the key, on the run's
// terminal.
#pragma once

#include <chrono>

namespace quillmar::linux_host {

// Waits for `length`, or until a termination signal comes.
void pause_for(std::chrono::milliseconds length);

// Empties the run's terminal's type-ahead, then reads one key without echo;
// every key counts, Ctrl-C too. Without a terminal there is no key to wait
// for. A termination signal ends the wait without a key, also one that came
// just before it.
void read_fresh_key();

}  // namespace quillmar::linux_host
