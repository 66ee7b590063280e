// The entries a directory search found, given out one a call as DOS's find
// first and find next give them.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/dos.h"

namespace quillmar {

class FoundFiles {
 public:
  // Drops the last search's entries, so that after a search that fails
  // find next finds no more.
  void forget() {
    entries_.clear();
    next_ = 0;
  }
  // Takes a search's entries and gives the first. A search that finds
  // nothing is `file_not_found`; DOS versions differ here (some answer
  // `no_more_files`), and the program takes both alike.
  DosResult<FoundFile> first(std::vector<FoundFile> entries) {
    entries_ = std::move(entries);
    next_ = 0;
    if (entries_.empty()) return {DosError::file_not_found, {}};
    return next();
  }
  // The next entry; `no_more_files` past the last, however often asked.
  DosResult<FoundFile> next() {
    if (next_ >= entries_.size()) return {DosError::no_more_files, {}};
    return {DosError::none, entries_[next_++]};
  }

 private:
  std::vector<FoundFile> entries_;
  std::size_t next_ = 0;
};

}  // namespace quillmar
