// The directory search of PosixDos.
#include "platform/posix/directory_search.h"
#include "platform/posix/host_path.h"
#include "platform/posix/posix_dos.h"

namespace quillmar {

// A search that finds nothing is `file_not_found`; DOS versions differ here
// (some answer `no_more_files`), and the program takes both alike.
DosResult<FoundFile> PosixDos::find_first(std::string_view pattern, std::uint8_t attributes) {
  found_.clear();
  next_found_ = 0;
  const auto host = posix::place_on_host(pattern, working_directory_);
  if (!host.ok()) return fail<FoundFile>(host.error);
  auto found = posix::search_directory(host.value.directory, host.value.part, attributes);
  if (!found.ok()) return fail<FoundFile>(found.error);
  found_ = std::move(found.value);
  if (found_.empty()) return fail<FoundFile>(DosError::file_not_found);
  return find_next();
}

DosResult<FoundFile> PosixDos::find_next() {
  if (next_found_ >= found_.size()) return fail<FoundFile>(DosError::no_more_files);
  return {DosError::none, found_[next_found_++]};
}

}  // namespace quillmar
