// The short names under which host entries are known to DOS.
//
// A host name is shaped as a DOS name typed by the operator would be, by the
// one `short_form` that the program's qualification uses, so a host path
// typed as it stands reaches its target.
//
// A name that cannot be shaped (more than one dot, a control character, one
// of `"+,:;<=>[]|*?\`, a leading dot other than in "." and "..") gets its
// fallback form instead: up to two of its first letters and digits, a `~`
// and base-32 digits (0 to 9, A to V) of a fixed hash of the whole host name,
// eight characters together, then the host name's own extension when it is
// one to three letters and digits (`my.old.lst` is `MY~XXXXX.LST`, `.profile`
// is `PR~XXXXX`). The fallback form is itself a well-shaped name, so it passes
// the program's qualification unchanged.
#pragma once

#include <string>
#include <string_view>

namespace quillmar {

// The DOS form of a host name: its shaping, else its fallback form.
std::string dos_form(std::string_view host_name);

// The fallback form of a host name, whether or not it can be shaped. Every
// entry also answers to it, so an entry that loses its DOS form to another
// of the same form stays reachable.
std::string fallback_form(std::string_view host_name);

}  // namespace quillmar
