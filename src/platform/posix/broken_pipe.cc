/*
 * Ignores SIGPIPE, so that such a write returns EPIPE.
 */
#include "platform/posix/broken_pipe.h"

#include <csignal>

namespace quillmar::posix {

void ignore_broken_pipe() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace quillmar::posix
