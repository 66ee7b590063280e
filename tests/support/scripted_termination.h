// A request to end from outside, arriving at a chosen point of a run over
// the fake: what the host's signals are to the platform on a real host.
#pragma once

#include "platform/termination.h"
#include "support/fake_dos.h"

namespace quillmar {

class ScriptedTermination final : public Termination {
 public:
  // Thrown where the process would end.
  struct Ended {};

  // The request arrives as the fake's `nth` call (counted as
  // FakeDos::total_calls counts, from 1) is entered.
  ScriptedTermination(FakeDos& dos, unsigned nth) : dos_(dos), nth_(nth) {}

  bool requested() override { return !ended_ && dos_.total_calls() + 1 >= nth_; }
  [[noreturn]] void end() override {
    ended_ = true;
    throw Ended{};
  }
  void set_immediate_closing(Closing closing, void* context) override {
    closing_ = closing;
    context_ = context;
  }

  bool ended() const { return ended_; }
  // Runs the closing set for an immediate end, as a fault would.
  void close_at_once() {
    if (closing_ != nullptr) closing_(context_);
  }

 private:
  FakeDos& dos_;
  unsigned nth_;
  bool ended_ = false;
  Closing closing_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace quillmar
