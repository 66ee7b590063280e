// How the host asks a process to end from outside, as seen by the platform
// object that acts on it (`TerminableDos`).
#pragma once

namespace quillmar {

class Termination {
 public:
  virtual ~Termination() = default;

  // A request to end has come and was not acted on yet. Cheap enough to ask
  // at every platform call.
  virtual bool requested() = 0;

  // Ends the process as it was asked to (on a host with signals, by the
  // signal that asked), the program's closing made and the state given
  // back. Does not return.
  [[noreturn]] virtual void end() = 0;

  // The closing for the ends the host makes at once, without waiting for a
  // platform call (on a host with signals, a fault): run at most once, from
  // wherever the program was. Null for none.
  using Closing = void (*)(void* context);
  virtual void set_immediate_closing(Closing closing, void* context) = 0;
};

}  // namespace quillmar
