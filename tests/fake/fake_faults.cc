/*
 * Decides, as each fake call is entered, whether it fails: enter() raises the counts, runs the
 * planned action and then searches the faults, while short_write_count() relies on the write
 * having been entered first.
 */
#include "fake/fake_faults.h"

#include <utility>

namespace quillmar {
namespace {

bool fits(unsigned nth, unsigned count) { return nth == 0 || nth == count; }

}  // namespace

void FaultPlan::fail(FakeCall call, unsigned nth, DosError error, DosError extended) {
  faults_.push_back(Fault{call, nth, InjectedFailure{error, extended}});
}

void FaultPlan::fail_any(unsigned nth, DosError error, DosError extended) {
  faults_.push_back(Fault{std::nullopt, nth, InjectedFailure{error, extended}});
}

void FaultPlan::short_write(unsigned nth, std::size_t count) {
  short_writes_.push_back(ShortWrite{nth, count});
}

void FaultPlan::at_call(unsigned nth, std::function<void()> action) {
  action_call_ = nth;
  action_ = std::move(action);
}

std::optional<InjectedFailure> FaultPlan::enter(FakeCall call) {
  const unsigned count = ++counts_[static_cast<std::size_t>(call)];
  ++total_;
  // The faults are searched after this, so the action can still plan a failure for this very call.
  if (action_ && total_ == action_call_) action_();
  for (const Fault& fault : faults_) {
    // A fault for one kind compares with that kind's count, the others with the total: after an
    // open, the first write is write 1 but call 2.
    const bool fitting =
        fault.call ? *fault.call == call && fits(fault.nth, count) : fits(fault.nth, total_);
    if (fitting) return fault.failure;
  }
  return std::nullopt;
}

std::optional<std::size_t> FaultPlan::short_write_count() const {
  const unsigned count = call_count(FakeCall::write);
  for (const ShortWrite& cut : short_writes_) {
    if (fits(cut.nth, count)) return cut.count;
  }
  return std::nullopt;
}

}  // namespace quillmar
