// Where a DOS name lies on the host.
//
// The host has one drive, C:, whose root is the host's root; other drive
// letters name drives that do not exist. A name is followed part by part,
// from the root or from the working directory (place_on_host). In each
// directory the part takes the entry that matches it best (name_match.h),
// so one name always reaches one entry.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/linux/file_descriptor.h"

namespace quillmar::linux_host {

struct HostName {
  std::string dos_name;      // the name as the program gave it
  FileDescriptor directory;  // the directory that holds, or would hold, the entry
  std::string part;          // the name's last part as written
  std::string entry;         // the host entry the part names; "" when there is none
  struct stat status {};     // the entry's, when there is one

  bool exists() const { return !entry.empty(); }
  // The entry, or for a missing one the part as written: a new file gets the
  // name the program gave it.
  const std::string& name() const { return exists() ? entry : part; }
};

// A host directory typed as it stands and handed out under its DOS name.
struct TypedDirectory {
  Bytes dos;            // as DOS writes a current directory (dos_directory_of)
  FileDescriptor host;  // the directory itself, held from when it was typed
};

// The directories handed out: the current directory, under its DOS name
// (dos_directory_of) once handed out, and the typed directories
// (typed_directory_of). Each leads back to itself.
struct HandedOutDirectories {
  std::optional<Bytes> current;
  std::vector<TypedDirectory> typed;
};

// The working directory as the platform knows it: where relative names
// start, and the directories handed out.
struct WorkingDirectory {
  std::string host;  // its host path; "" for the process's own
  HandedOutDirectories handed_out;
};

// The current directory of C: for `working`: its DOS name, learnt at the
// first call and the same for the rest of the run.
DosResult<Bytes> current_directory_of(WorkingDirectory& working);

// The host directory that `typed` names as the host reads it (a path that
// ends in a slash, absolute or relative to the working directory), as a
// qualified DOS directory ("C:\SRV\BBS\"), noted in `working` so that names
// in it lead back to it; "" when `typed` names no directory.
Bytes typed_directory_of(WorkingDirectory& working, std::string_view typed);

// Follows the directories of `name`; the last part is not looked up. A
// relative name starts at the working directory. A rooted one whose first
// directories are those of a directory handed out (the current one, or a
// typed one), or of its first levels, goes on from the host directory they
// stand for, not from the root; of several, the one that covers most of the
// name. So a directory handed out, and its parents, lead back to where they
// came from even where their DOS names would lead elsewhere (a neighbour of
// the same DOS form) or nowhere (a parent that may be searched but not
// listed, a directory renamed on the way).
// A directory that is missing, or a name on a drive other than C:, is
// `path_not_found`, as DOS answers for a drive it does not have; so is a
// name with an empty part (a doubled or a trailing separator).
DosResult<HostName> place_on_host(std::string_view name, const WorkingDirectory& working);

// Looks up the last part of a placed name, filling `entry` and `status`.
DosError look_up(HostName& name);

// The entry that stands for `part` in `directory`; "" when there is none.
// The part as spelled, then the part in lower case, are looked up
// directly; only when both miss is the directory listed, so a directory
// that may be searched but not listed still leads to its entries under
// those two spellings.
DosResult<std::string> match_entry(int directory, std::string_view part, struct stat& status);

// The same among `names`, the entries of `directory` already listed. An
// entry that cannot be had (a link to nothing) names nothing and leaves the
// part to the next.
DosResult<std::string> match_among(int directory, const std::vector<std::string>& names,
                                   std::string_view part, struct stat& status);

// The DOS name of the entry `host_name` among `names` of `directory`: its DOS
// form when that reaches it, else its fallback form when that does, else ""
// (another entry took both).
DosResult<std::string> known_name(int directory, const std::vector<std::string>& names,
                                  const std::string& host_name);

// The DOS attributes of a host entry: read-only when its owner may not write
// it (whoever runs the program, the superuser too), hidden for a name
// beginning with a dot other than "." and "..", directory for a directory.
std::uint8_t host_attributes(std::string_view host_name, const struct stat& status);

bool is_read_only(const struct stat& status);

// A host directory as DOS writes a current directory: from the root, without
// a leading separator, parts joined by backslashes, each part the DOS name
// that leads to it (known_name); the DOS form where its parent cannot be
// listed.
Bytes dos_directory_of(std::string_view host_directory);

}  // namespace quillmar::linux_host
