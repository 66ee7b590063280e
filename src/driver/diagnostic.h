// The line for the run's log, with the host's own path and reason, after
// each failure report and after the end that listed nothing; and a hint for
// a directory typed without its trailing separator. It goes to standard
// error when standard error is apart from the console (a log file, cron's
// mail, a pipe, a terminal while standard output is redirected). The console gets
// nothing of it, and standard output stays as it is.
#pragma once

#include <string_view>

#include "console/console.h"
#include "errors/run_error.h"
#include "platform/dos.h"

namespace quillmar {

// "quillmar: HOST-PATH: HOST REASON (NUMBER REPORT TEXT)". A failure that no
// host call gave (a name DOS refuses, a record too short) names the list as
// typed, the argument followed by USER.LST, with the program's reason.
void diagnose_failure(Dos& dos, const RunFailure& failure);

// "quillmar: HOST-PATH: no such file, nothing listed" for a list that was
// missing (and so created for the run and removed), "...: empty, nothing
// listed" for one that was there and empty.
// What the console gathered goes out first.
void diagnose_nothing_listed(Dos& dos, Console& console, std::string_view host_path,
                             bool was_missing);

}  // namespace quillmar
