// The host's own words for a refused call: the host path of the file it
// concerned and the host's reason, for the line a run's log gets.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos.h"
#include "platform/linux/host_path.h"

namespace quillmar::linux_host {

// The host path of an open descriptor, as the host names its file now; ""
// when the host cannot tell.
std::string descriptor_path(int fd);

// The host path a DOS name leads to: its directories followed on the host as
// far as they lead (host_path.h), the rest of the name as it was given.
std::string name_path(std::string_view name, const WorkingDirectory& working);

// The host's error text for a refusal with the extended error `extended`:
// that of `host_error` when the host call's failure was what it says, else
// that of the host error this condition stands for.
const char* reason_text(DosError extended, int host_error);

}  // namespace quillmar::linux_host
