#include "driver/run.h"

#include <new>
#include <optional>

#include "console/console.h"
#include "console/end_of_run.h"
#include "console/failure_report.h"
#include "driver/conversion.h"
#include "formats/channels.h"

namespace quillmar {

namespace {
constexpr int start_up_failure_status = 1;
}  // namespace

int run(Dos& dos) {
  const DosVersion version = dos.version();
  if (version < DosVersion{2, 0}) return 0;
  if (version < DosVersion{2, 10}) {
    write_start_up_failure_report(dos, "Requires DOS 2.10 or later");
    return start_up_failure_status;
  }
  dos.take_over_state();

  Console console(dos);
  Channels channels;
  std::optional<RunFailure> last;
  try {
    convert(dos, console, channels);
  } catch (const RunFailure& failure) {
    last = failure;
  } catch (const std::bad_alloc&) {
    last = RunFailure(error::out_of_string_space, CallSite::current());
  }
  if (last) report_failure(dos, console, *last);
  return end_run(dos, console, channels, last);
}

}  // namespace quillmar
