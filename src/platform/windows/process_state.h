// What a run takes over from the host while it lasts.
#pragma once

namespace quillmar::windows {

// While the run lasts Ctrl-C and Ctrl-Break end nothing (a console control
// handler takes them), and the console's input, when standard input is one,
// does not turn Ctrl-C into a break. Safe to call twice.
void take_over_process_state();

// Puts back the console input mode and removes the handler. Safe to call
// twice, and without a take-over.
void give_back_process_state();

}  // namespace quillmar::windows
