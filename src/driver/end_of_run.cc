/*
 * Ends a run in a fixed order: the channels are closed, then the screen is given back, then the
 * process state. Failures of closing go through report_failure in end_run, but are swallowed in
 * end_run_from_outside.
 */
#include "driver/end_of_run.h"

#include "console/failure_report.h"
#include "console/key_wait.h"
#include "driver/diagnostic.h"

namespace quillmar {

namespace {

constexpr int nothing_listed_status = 2;

}  // namespace

void write_failure_report(Dos& dos, const RunFailure& failure) {
  write_run_failure_report(dos, failure, dos.load_segment());
  diagnose_failure(dos, failure);
}

void report_failure(Dos& dos, Console& console, const RunFailure& failure) {
  console.hand_over_cursor();
  write_failure_report(dos, failure);
  console.take_back_cursor();
}

int exit_status(const RunFailure& failure) {
  return failure.number() == ReportNumber::internal_failure ? 1 : number_value(failure.number());
}

int exit_status(RunEnd end) { return end == RunEnd::nothing_listed ? nothing_listed_status : 0; }

int end_run(Dos& dos, Console& console, Channels& channels, bool both_console, RunEnd end,
            std::optional<RunFailure> last) {
  // The loop ends only because close_next leaves its channel closed even when it throws.
  while (channels.any_open()) {
    try {
      channels.close_next();
    } catch (const RunFailure& failure) {
      report_failure(dos, console, failure);
      // The latest failure decides the status: a run that came with 53 and fails a close with 61
      // returns 61.
      last = failure;
    }
  }
  // The wait comes before give_back, while the console still has the screen with the report.
  if (last && both_console) {
    console.hand_over_cursor();
    key_wait(dos);
    console.take_back_cursor();
  }
  console.give_back();
  dos.give_back_state();
  return last ? exit_status(*last) : exit_status(end);
}

void end_run_from_outside(Dos& dos, Console& console, Channels& channels) {
  while (channels.any_open()) {
    try {
      channels.close_next();
    } catch (const RunFailure&) {
      // The channel is given back all the same; the others still get closed.
    }
  }
  console.give_back();
  dos.give_back_state();
}

}  // namespace quillmar
