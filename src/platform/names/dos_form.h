// The short names under which host entries are known to DOS.
//
// A host name is shaped as the program's qualification shapes a typed DOS
// name (`short_form`), so a host path typed as it stands reaches its target.
//
// A name that cannot be shaped (more than one dot, a control character, one
// of `"+,:;<=>[]|*?\`, a leading dot other than in "." and "..") gets its
// fallback form instead. That is up to two of its first letters and digits,
// a `~` and base-32 digits (0 to 9, A to V) of a fixed hash of the whole
// name, eight characters in all; then the name's own extension when it is
// one to three letters and digits. So `my.old.lst` is `MY~XXXXX.LST` and
// `.profile` is `PR~XXXXX`. The fallback form is itself well shaped, so the
// qualification leaves it as it is.
#pragma once

#include <string>
#include <string_view>

namespace quillmar {

// The DOS form of a host name: its shaping, else its fallback form.
std::string dos_form(std::string_view host_name);

// The fallback form of a host name, whether or not it can be shaped. Every
// entry also matches it, so an entry whose DOS form another entry shares
// stays reachable.
std::string fallback_form(std::string_view host_name);

}  // namespace quillmar
