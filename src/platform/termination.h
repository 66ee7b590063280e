// How the host asks a process to end from outside, as seen by the platform
// object that acts on it (`TerminableDos`).
#pragma once

#include <atomic>

namespace quillmar {

class Termination {
 public:
  virtual ~Termination() = default;

  // A request to end has come and was not acted on yet. Asked at every
  // platform call: a read of the host's note, not a call.
  bool requested() const { return request_.load(std::memory_order_relaxed) != 0; }

  // Ends the process as it was asked to (on a host with signals, by the
  // signal that asked), the program's closing made and the state given
  // back. Does not return.
  [[noreturn]] virtual void end() = 0;

  // The closing for the ends the host makes at once, without waiting for a
  // platform call (on a host with signals, a fault): run at most once, from
  // wherever the program was. Null for none.
  using Closing = void (*)(void* context);
  virtual void set_immediate_closing(Closing closing, void* context) = 0;

 protected:
  // `request` is nonzero from the moment a request comes: the host notes it
  // there (from a signal handler, or another thread), as it comes.
  explicit Termination(const std::atomic<unsigned>& request) : request_(request) {}

 private:
  const std::atomic<unsigned>& request_;
};

}  // namespace quillmar
