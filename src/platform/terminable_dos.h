// The platform of a process that can be ended from outside.
#pragma once

#include <functional>

#include "platform/forwarding_dos.h"
#include "platform/termination.h"

namespace quillmar {

// Passes every call on to the host's services and acts on a request to end
// (`Termination`) at the start of the next call it does not let through
// (`lets_through`). Acting, it runs the program's termination hook, whose
// own calls pass straight on, gives the state back and ends the process as
// it was asked to. Within a console unit no call acts, so that the unit
// reaches the console whole. An end the host makes at once runs the same
// hook, once.
class TerminableDos final : public ForwardingDosWith<TerminableDos> {
 public:
  TerminableDos(Dos& host, Termination& termination)
      : ForwardingDosWith(host), termination_(termination) {}
  TerminableDos(const TerminableDos&) = delete;
  TerminableDos& operator=(const TerminableDos&) = delete;
  ~TerminableDos() override;

  // Kept here, for the ends this object makes: the host's services are not
  // given it.
  void set_termination_hook(std::function<void()> hook) override;
  void give_back_state() override;
  // Counted here: the host's services have no units of their own.
  void begin_console_unit() override { ++units_; }
  void end_console_unit() override { --units_; }

 private:
  friend ForwardingDosWith<TerminableDos>;
  // The calls at which a pending request waits: a write and a close, made
  // while a channel's bytes are on their way; the calls that only ask; and
  // the take-over of the state, made before the program has a closing.
  static constexpr bool lets_through(DosCall call) {
    switch (call) {
      case DosCall::write:
      case DosCall::close:
      case DosCall::version:
      case DosCall::command_tail:
      case DosCall::load_segment:
      case DosCall::same_file:
      case DosCall::extended_error:
      case DosCall::host_account:
      case DosCall::host_path:
      case DosCall::current_drive:
      case DosCall::device_info:
      case DosCall::screen_info:
      case DosCall::standard_error_apart:
      case DosCall::take_over_state:
        return true;
      default:
        return false;
    }
  }
  // Acts on a pending request, but not during the closing it runs nor
  // within a console unit.
  void before_call(DosCall call) {
    if (!lets_through(call) && termination_.requested() && !closing_ && units_ == 0) {
      end_by_termination();
    }
  }
  void end_by_termination();
  static void close_at_once(void* self);

  Termination& termination_;
  std::function<void()> hook_;
  bool closing_ = false;
  // The console units under way (dos.h).
  int units_ = 0;
};

}  // namespace quillmar
