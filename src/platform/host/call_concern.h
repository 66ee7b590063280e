// What a platform's call under way concerns, so that a refusal of it can be
// accounted for in the host's words (HostAccount, dos.h).
#pragma once

#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dos.h"

namespace quillmar {

class CallConcern {
 public:
  void name(std::string_view dos_name) {
    kind_ = Kind::name;
    text_.assign(dos_name);
  }
  // Every transfer names its handle: the text is left as it is, unused, so
  // that a read or write costs no string.
  void handle(Handle handle) {
    kind_ = Kind::handle;
    handle_ = handle;
  }
  void host_path(std::string path) {
    kind_ = Kind::host_path;
    text_ = std::move(path);
  }

  // The account of a refusal of the call with `reason`: its path is what
  // `name_path` makes of a DOS name or `handle_path` of a handle, or the host
  // path given. Nothing without the memory for it: the account is for the
  // operator, and the run goes on without it.
  template <class NamePath, class HandlePath>
  HostAccount account(std::string_view reason, NamePath name_path,
                      HandlePath handle_path) const noexcept {
    try {
      HostAccount account{{}, std::string(reason)};
      switch (kind_) {
        case Kind::name:
          account.path = name_path(text_);
          break;
        case Kind::handle:
          account.path = handle_path(handle_);
          break;
        case Kind::host_path:
          account.path = text_;
          break;
      }
      return account;
    } catch (const std::bad_alloc&) {
      return {};
    }
  }

 private:
  enum class Kind : std::uint8_t { name, handle, host_path };

  Kind kind_ = Kind::name;
  std::string text_;
  Handle handle_ = 0;
};

}  // namespace quillmar
