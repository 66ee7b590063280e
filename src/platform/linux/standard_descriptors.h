// The process's standard descriptors, 0 to 2.
#pragma once

namespace quillmar::linux_host {

// Opens each of descriptors 0, 1 and 2 that is closed onto /dev/null. Run
// at start, before anything else is opened: a closed descriptor would
// otherwise go to the first file opened, and the console text written to
// standard output would land in that file.
void open_closed_standard_descriptors();

}  // namespace quillmar::linux_host
