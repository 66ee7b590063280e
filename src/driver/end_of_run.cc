#include "driver/end_of_run.h"

#include "console/failure_report.h"
#include "console/key_wait.h"

namespace quillmar {

void report_failure(Dos& dos, Console& console, const RunFailure& failure) {
  console.hand_over_cursor();
  write_run_failure_report(dos, failure, dos.load_segment());
  console.take_back_cursor();
}

int exit_status(const std::optional<RunFailure>& last) {
  if (!last) return 0;
  return last->number() == error::internal_failure ? 1 : last->number();
}

int end_run(Dos& dos, Console& console, Channels& channels, bool both_console,
            std::optional<RunFailure> last) {
  while (channels.any_open()) {
    try {
      channels.close_next();
    } catch (const RunFailure& failure) {
      report_failure(dos, console, failure);
      last = failure;
    }
  }
  if (last && both_console) {
    console.hand_over_cursor();
    key_wait(dos);
    console.take_back_cursor();
  }
  console.give_back();
  dos.give_back_state();
  return exit_status(last);
}

void end_run_from_outside(Dos& dos, Console& console, Channels& channels) {
  while (channels.any_open()) {
    try {
      channels.close_next();
    } catch (const RunFailure&) {
      // The channel is given up all the same; the others still get closed.
    }
  }
  console.give_back();
  dos.give_back_state();
}

}  // namespace quillmar
