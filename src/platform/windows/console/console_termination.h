// The ends from outside of a Windows console process, as the platform's
// termination sees them.
#pragma once

#include "platform/termination.h"
#include "platform/windows/process_state.h"

namespace quillmar::windows {

// A close, logoff or shutdown event of the console; the faults run the
// immediate closing.
class ConsoleTermination final : public Termination {
 public:
  ConsoleTermination() : Termination(termination_request()) {}
  [[noreturn]] void end() override { end_for_termination(); }
  void set_immediate_closing(Closing closing, void* context) override {
    set_fault_closing(closing, context);
  }
};

}  // namespace quillmar::windows
