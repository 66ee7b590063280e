// Failures injected into FakeDos calls, and the count of calls made.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/dos.h"

namespace quillmar {

// The platform calls that can fail. `read_at` is two calls, its seek and
// its read, as DOS makes them; the read is not made when the seek fails.
enum class FakeCall : std::uint8_t {
  open,
  create,
  close,
  write,
  seek_to_end,
  read_at_seek,
  read_at_read,
  file_length,
  find_first,
  find_next,
  remove,
  current_directory,
};
inline constexpr std::size_t fake_call_kinds = 12;

struct InjectedFailure {
  DosError error = DosError::none;
  // What extended_error() tells afterwards.
  DosError extended = DosError::none;
};

// Faults are kept in the order they were given; the first that fits a call
// decides it. `nth` counts from 1; 0 fits every call.
class FaultPlan {
 public:
  void fail(FakeCall call, unsigned nth, DosError error, DosError extended);
  // Fails the nth call of any kind, counted over all calls that can fail.
  void fail_any(unsigned nth, DosError error, DosError extended);
  void short_write(unsigned nth, std::size_t count);
  // Runs `action` as the nth call of any kind is entered (counted as
  // total_calls counts), before anything else of the call; null for none.
  void at_call(unsigned nth, std::function<void()> action);

  // Counts a call and tells whether it is to fail.
  std::optional<InjectedFailure> enter(FakeCall call);
  // How many bytes the write just entered may write, when it is cut short.
  std::optional<std::size_t> short_write_count() const;

  unsigned call_count(FakeCall call) const { return counts_[static_cast<std::size_t>(call)]; }
  unsigned total_calls() const { return total_; }

 private:
  struct Fault {
    std::optional<FakeCall> call;  // nothing: a call of any kind
    unsigned nth = 0;
    InjectedFailure failure;
  };
  struct ShortWrite {
    unsigned nth = 0;
    std::size_t count = 0;
  };

  std::vector<Fault> faults_;
  std::vector<ShortWrite> short_writes_;
  unsigned action_call_ = 0;
  std::function<void()> action_;
  std::array<unsigned, fake_call_kinds> counts_{};
  unsigned total_ = 0;
};

}  // namespace quillmar
