// What a run takes over from the host while it lasts, and the console
// events and faults by which the host ends it.
//
// Console control handlers, exception handlers and the console
// input mode belong to the whole process, so this state is the process's own
// and kept here once.
#pragma once

#include <atomic>

#include "platform/windows/native_handle.h"

namespace quillmar::windows {

// While the run lasts:
// - Ctrl-C and Ctrl-Break end nothing and print nothing (a console control
//   handler takes them), and console input does not turn Ctrl-C into a
//   break, so that it is a key at the key wait.
// - A close, logoff or shutdown event is only noted (`termination_requested`);
//   the platform acts on it at its next call, while the event's thread
//   waits, within the time Windows allows.
// - An access violation or stack overflow, an illegal instruction and an
//   integer division by zero end the run with a low-level-fault report and
//   exit status 255, made by a thread of its own: the faulting thread's
//   stack may be used up.
void take_over_process_state();

// Gives back the console input mode found at the take-over and removes the
// handlers. Safe to call twice, and without a take-over.
void give_back_process_state();

// Nonzero once a termination was requested and not acted on (the exit
// status it ends with).
const std::atomic<unsigned>& termination_request();

// An event set when a termination is requested, for a wait that must end
// then (the key wait).
NativeHandle termination_event();

// Ends the process for the termination requested: the state given back and
// the exit status a shell on Linux shows for the matching signal, 129 for a
// closed console (a hang-up), 143 for a logoff or shutdown.
[[noreturn]] void end_for_termination();

// What the program closes after a fault, before the report: run from the
// fault's reporter, once. Null for nothing.
using FaultClosing = void (*)(void* context);
void set_fault_closing(FaultClosing closing, void* context);

}  // namespace quillmar::windows
