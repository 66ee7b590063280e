// The end of every run: the channels closed, the key wait after a failure,
// the screen and the process state given back, and the exit status.
#pragma once

#include <optional>

#include "console/console.h"
#include "driver/run_end.h"
#include "errors/run_error.h"
#include "formats/channels.h"
#include "platform/dos.h"

namespace quillmar {

// Writes the run-failure report for `failure`, and the line for the log
// after it (diagnostic.h).
void write_failure_report(Dos& dos, const RunFailure& failure);

// The same at the console's cursor; the console's cursor then stands where
// the report left the screen's.
void report_failure(Dos& dos, Console& console, const RunFailure& failure);

// The exit status after a failure: the error number of the failure (1 for
// the internal failure).
int exit_status(const RunFailure& failure);

// The exit status of a run that did not fail: 0 when it listed, or was asked
// for its help or version; 2 when it listed nothing, so that a script tells
// an old listing left in place from a new one.
int exit_status(RunEnd end);

// Closes every open channel and returns the exit status: that of the last
// failure, else that of `end`. A failure while closing is reported, becomes
// the last failure, and the closing goes on. A failed run waits for a key
// when `both_console` (standard input and output were both the console at
// start). The screen and the process state are given back.
int end_run(Dos& dos, Console& console, Channels& channels, bool both_console, RunEnd end,
            std::optional<RunFailure> last);

// The end of a run that is ended from outside: every open channel closed
// with its buffered bytes written (a failure there is not reported: the
// run is over), the screen and the process state given back.
void end_run_from_outside(Dos& dos, Console& console, Channels& channels);

}  // namespace quillmar
