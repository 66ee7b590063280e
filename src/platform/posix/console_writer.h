// The console text bound for standard output, gathered into few writes.
#pragma once

#include <string_view>

#include "platform/gathered_output.h"

namespace quillmar::posix {

// The bytes, as they are, to a descriptor.
struct DescriptorSink {
  int fd;
  void operator()(std::string_view bytes) const;
};

class ConsoleWriter : public GatheredOutput<DescriptorSink> {
 public:
  explicit ConsoleWriter(int fd) : GatheredOutput(DescriptorSink{fd}) {}
};

}  // namespace quillmar::posix
