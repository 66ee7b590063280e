// The lengths the program measured, for the files it may delete.
//
// The program deletes a list that it measured empty. Another process (the
// board) may write the list, or put another file in its place, between the
// measure and the deletion: the deletion must then leave it alone.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix/handle_table.h"

namespace quillmar::posix {

class MeasuredFiles {
 public:
  // Notes that `file` measured `length` bytes. The record loop measures its
  // list in every turn: inline, the measure looked up once per open file,
  // whose name does not change while it is open.
  void note(OpenFile& file, std::uint32_t length) {
    if (file.entry.empty()) return;  // a standard handle: never deleted
    if (!file.measure) file.measure = place_for(file);
    Measure& measure = measures_[*file.measure];
    measure.file = file.identity;
    measure.length = length;
  }
  // Whether the entry `entry` of `directory`, found as `now`, may be deleted:
  // an entry never measured may; a measured one only while it is still the
  // file measured there, with the length measured.
  bool may_delete(const FileIdentity& directory, const std::string& entry,
                  const struct stat& now) const;

 private:
  struct Measure {
    FileIdentity directory;
    std::string entry;
    FileIdentity file;
    std::uint32_t length = 0;
  };
  // Where the measure of `file`'s name is kept, made when there is none.
  std::size_t place_for(const OpenFile& file);

  std::vector<Measure> measures_;
};

}  // namespace quillmar::posix
