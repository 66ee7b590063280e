// The answer to the cursor question that comes after the question gave up
// waiting for it (a slow link): it is still the run's, wherever in the run
// it comes, and never reaches the shell as typed text.
#pragma once

#include <chrono>
#include <string_view>

namespace quillmar::linux_host {

// How long after the question its answer is still waited for when the run
// gives the terminal back: a link slower than this is left its answer.
constexpr std::chrono::milliseconds late_report_wait{1000};

// The answer to the question sent at `asked` did not come in time; `start`
// holds what came of it.
void expect_late_cursor_report(std::chrono::steady_clock::time_point asked, std::string_view start);

// The key wait read `first` from `fd`: whether it began the late answer,
// whose rest is then read and dropped with it. A key that begins as the
// answer does (Escape, an arrow) is a key as soon as a byte differs or none
// follows at once. Without an answer to come, false.
bool took_late_cursor_report(int fd, char first);

// Before the terminal `fd` is given back (at the end of the run, at a
// stop). The answer still to come is waited for until `late_report_wait`
// after the question and taken out of the input. The keys read with it are
// given back to the input, where the host lets a process do so. Nothing is
// waited for after that. Safe in a signal handler.
void take_late_cursor_report(int fd);

}  // namespace quillmar::linux_host
