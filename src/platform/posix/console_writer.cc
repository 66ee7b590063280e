#include "platform/posix/console_writer.h"

#include "platform/posix/interrupted.h"

namespace quillmar::posix {

// A reader that never drains the pipe must not keep a terminated run from
// ending, which write_all sees to.
void DescriptorSink::operator()(std::string_view bytes) const { write_all(fd, bytes); }

}  // namespace quillmar::posix
