// Standard output whose reader has gone.
#pragma once

namespace quillmar::posix {

// A write to a pipe nobody reads any more fails instead of ending the
// process: console text that cannot go out is dropped and the run goes on,
// so the listing is still written whole. For the whole process.
void ignore_broken_pipe();

}  // namespace quillmar::posix
