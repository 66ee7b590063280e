// What a host records of its calls, as DOS does: what the call under way
// concerns, the extended error of the last call that failed, and the host's
// account of that failure (HostAccount, dos.h).
//
// The host tells a failure in its own words. `Host` gives
//   Bytes name_path(std::string_view dos_name): the host path a DOS name
//     leads to;
//   Bytes host_path(Handle handle): the host path of the file open under
//     a handle;
//   last_error_reason(DosError extended): the reason the host's own last
//     error gives for a failure with that extended error, as text.
#pragma once

#include <new>
#include <string_view>

#include "platform/dos.h"
#include "platform/host/call_concern.h"
#include "platform/host/returned_error.h"

namespace quillmar {

template <class Host>
class CallRecord {
 public:
  explicit CallRecord(Host& host) : host_(host) {}

  // What the call under way concerns, set as each call begins.
  CallConcern& concern() { return concern_; }
  DosError extended_error() const { return extended_error_; }
  HostAccount account() const { return account_; }

  // Notes `extended` as the extended error, with the host's account of the
  // failure: its reason `reason`, or the one the host's last error gives.
  // Answers with what the call returns.
  DosError note_error(DosError extended, const char* reason = nullptr) {
    extended_error_ = extended;
    if (reason != nullptr) {
      note_account([reason] { return reason; });
    } else {
      note_account([&] { return host_.last_error_reason(extended); });
    }
    return returned_error(extended);
  }
  // What a call that returns a value answers when it fails with `extended`.
  template <class T>
  DosResult<T> failed(DosError extended, const char* reason = nullptr) {
    return {note_error(extended, reason), T{}};
  }
  // `result`, its error noted when it failed.
  template <class T>
  DosResult<T> noted(DosResult<T> result) {
    return result.ok() ? result : failed<T>(result.error);
  }

  // The host's account of the call under way, for the reason `reason()`
  // gives. No account without the memory for it: the account is for the
  // operator, and the run goes on without it.
  template <class Reason>
  void note_account(Reason reason) {
    try {
      const auto& text = reason();
      account_ = concern_.account(
          text, [&](std::string_view name) { return host_.name_path(name); },
          [&](Handle handle) { return host_.host_path(handle); });
    } catch (const std::bad_alloc&) {
      account_ = {};
    }
  }

 private:
  Host& host_;
  CallConcern concern_;
  DosError extended_error_ = DosError::none;
  HostAccount account_;
};

}  // namespace quillmar
