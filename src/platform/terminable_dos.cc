#include "platform/terminable_dos.h"

#include <utility>

namespace quillmar {

TerminableDos::~TerminableDos() { termination_.set_immediate_closing(nullptr, nullptr); }

void TerminableDos::set_termination_hook(std::function<void()> hook) {
  hook_ = std::move(hook);
  if (hook_) {
    termination_.set_immediate_closing(&TerminableDos::close_at_once, this);
  } else {
    termination_.set_immediate_closing(nullptr, nullptr);
  }
}

void TerminableDos::end_by_termination() {
  closing_ = true;
  // The program's closing gives the state back itself.
  if (hook_) {
    hook_();
  } else {
    target().give_back_state();
  }
  termination_.end();
}

void TerminableDos::close_at_once(void* self) {
  auto& dos = *static_cast<TerminableDos*>(self);
  if (dos.closing_ || !dos.hook_) return;
  dos.closing_ = true;
  dos.hook_();
}

// A request that comes while the state is given back still ends the
// process by it: the run is over, but the parent is told how it ended.
void TerminableDos::give_back_state() {
  ForwardingDosWith::give_back_state();
  if (!closing_ && termination_.requested()) termination_.end();
}

}  // namespace quillmar
