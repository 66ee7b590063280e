// The end of every run: the channels closed, the key wait after a failure,
// the screen and the process state given back, and the exit status.
#pragma once

#include <optional>

#include "console/console.h"
#include "console/run_error.h"
#include "formats/channels.h"
#include "platform/dos.h"

namespace quillmar {

// Writes the run-failure report for `failure` at the console's cursor.
void report_failure(Dos& dos, Console& console, const RunFailure& failure);

// The exit status after `last`: 0 when the run did not fail, else the error
// number of the last failure reported (1 for the internal failure).
int exit_status(const std::optional<RunFailure>& last);

// Closes every open channel (a failure while closing is reported and becomes
// the last failure; the closing goes on), makes the key wait when the run
// failed and both standard handles are the console, gives the screen and
// the process state back, and returns the exit status.
int end_run(Dos& dos, Console& console, Channels& channels, std::optional<RunFailure> last);

}  // namespace quillmar
