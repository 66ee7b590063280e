// The run's open channels: 1, the user list; 2, the text report.
#pragma once

#include <optional>

#include "errors/run_error.h"
#include "formats/text_report.h"
#include "formats/user_list.h"

namespace quillmar {

struct Channels {
  std::optional<UserList> user_list;
  std::optional<TextReport> report;

  bool any_open() const { return user_list || report; }

  // Closes the lowest-numbered open channel, which is given back even when its
  // close fails, so the closing can go on with the others after a report.
  void close_next(const CallSite& site = CallSite::current());

  // Closes every channel; the first failure ends the run, and the failure
  // path closes the rest.
  void close_all(const CallSite& site = CallSite::current());
};

}  // namespace quillmar
