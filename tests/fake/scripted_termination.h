// A request to end from outside, arriving at a chosen point of a run over
// the fake: what the host's signals are to the platform on a real host.
#pragma once

#include <atomic>

#include "fake/fake_dos.h"
#include "platform/termination.h"

namespace quillmar {

// The note the scripted request is made in, made before the termination
// that reads it.
struct ScriptedRequest {
  std::atomic<unsigned> request{0};
};

class ScriptedTermination final : private ScriptedRequest, public Termination {
 public:
  // Thrown where the process would end.
  struct Ended {};

  // The request arrives as the fake's `nth` call (counted as
  // FakeDos::total_calls counts, from 1) is entered: it is noted as the
  // call before it is entered, so that the platform finds it at the start of
  // every call from then on.
  ScriptedTermination(FakeDos& dos, unsigned nth) : Termination(request), dos_(dos) {
    if (dos.total_calls() + 1 >= nth) {
      request = 1;
    } else {
      dos.at_call(nth - 1, [this] { request = 1; });
    }
  }
  ~ScriptedTermination() override { dos_.at_call(0, nullptr); }
  ScriptedTermination(const ScriptedTermination&) = delete;
  ScriptedTermination& operator=(const ScriptedTermination&) = delete;

  [[noreturn]] void end() override {
    ended_ = true;
    request = 0;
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
  bool ended_ = false;
  Closing closing_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace quillmar
