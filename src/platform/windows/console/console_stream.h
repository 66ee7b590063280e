// The console text bound for standard output when it is not the console,
// gathered into few writes of the exact bytes.
#pragma once

#include <string_view>

#include "platform/host/gathered_output.h"
#include "platform/windows/native_handle.h"

namespace quillmar::windows {

// The bytes go out through WriteFile as they are: no C runtime text mode
// adds a CR.
struct StandardOutputSink {
  NativeHandle output;
  void operator()(std::string_view bytes) const;
};

class ConsoleStream : public GatheredOutput<StandardOutputSink> {
 public:
  // Held from the start (GatheredOutput::hold) until its owner knows
  // standard output is none of the run's files.
  ConsoleStream();

  // From now on the console text goes to `output`, or nowhere for null;
  // what was gathered for standard output before is dropped.
  void send_to(NativeHandle output) {
    discard();
    sink().output = output;
  }
};

}  // namespace quillmar::windows
