#include "driver/run.h"

#include <exception>
#include <new>
#include <optional>

#include "console/console.h"
#include "console/failure_report.h"
#include "console/key_wait.h"
#include "driver/conversion.h"
#include "driver/end_of_run.h"
#include "formats/channels.h"

namespace quillmar {

namespace {

constexpr int start_up_failure_status = 1;

// A failure that no console shows (none could be built, or the end of the
// run itself ran out of memory): the report goes out as direct output.
int end_without_console(Dos& dos, const RunFailure& failure) {
  write_failure_report(dos, failure);
  dos.give_back_state();
  return exit_status(failure);
}

// The run with the state taken over. The console is built inside the catch:
// building it takes memory (a screen's model), and running out of it is a
// failure like any other.
int run_taken_over(Dos& dos, bool both_console) {
  Channels channels;
  std::optional<Console> console;
  std::optional<RunFailure> last;
  RunEnd end = RunEnd::listed;
  try {
    console.emplace(dos);
    dos.set_termination_hook([&] { end_run_from_outside(dos, *console, channels); });
    end = convert(dos, *console, channels);
  } catch (const RunFailure& failure) {
    last = failure;
  } catch (const std::bad_alloc&) {
    last = RunFailure(ReportNumber::out_of_string_space, CallSite::current());
  } catch (const std::exception&) {
    // Nothing of the program throws anything else: its own state is broken.
    last = RunFailure(ReportNumber::internal_failure, CallSite::current());
  }
  // Nothing is open and nothing was shown yet.
  if (!console) return end_without_console(dos, *last);
  if (last) report_failure(dos, *console, *last);
  const int status = end_run(dos, *console, channels, both_console, end, last);
  dos.set_termination_hook({});
  return status;
}

}  // namespace

int run(Dos& dos) {
  const DosVersion version = dos.version();
  if (version < DosVersion{2, 0}) return 0;
  if (version < DosVersion{2, 10}) {
    write_start_up_failure_report(dos, "Requires DOS 2.10 or later");
    return start_up_failure_status;
  }
  const bool both_console = both_handles_are_console(dos);
  dos.take_over_state();
  try {
    return run_taken_over(dos, both_console);
  } catch (const std::bad_alloc&) {
    // Out of memory at the end of the run itself: reported all the same.
    dos.set_termination_hook({});
    return end_without_console(dos,
                               RunFailure(ReportNumber::out_of_string_space, CallSite::current()));
  }
}

int run_without_memory(Dos& dos) {
  const RunFailure failure(ReportNumber::out_of_string_space, CallSite::current());
  write_failure_report(dos, failure);
  return exit_status(failure);
}

}  // namespace quillmar
