// DOS wildcard matching of a short file name, as the directory search does.
#pragma once

#include <string_view>

namespace quillmar {

// Whether `name` matches `pattern`, both single names without directory.
//
// Both are brought to the 8 + 3 form of a directory entry first: the name
// up to the first dot, cut to 8 characters, and the extension after it, cut
// to 3, each padded with spaces. A `*` fills the rest of its field with `?`
// (so "A*B.TXT" is "A*.TXT", and "*" alone finds only names without an
// extension); a `?` matches any character, the padding included (so
// "USER?.LST" finds "USER.LST"). Letters compare without regard to case.
bool matches_dos_wildcard(std::string_view pattern, std::string_view name);

}  // namespace quillmar
