// The lengths the program measured, for the files it may delete.
//
// The program deletes a list that it measured empty. Another process (the
// board) may write the list, or put another file in its place, between the
// measure and the deletion; or the name may by then lead to another file (a
// directory on the way renamed, a better-answering entry made beside it).
// The deletion must then leave everything alone.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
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
  // Whether the entry `entry` of `directory`, which `dos_name` leads to and
  // which is now `now`, may be deleted. A file measured under that DOS name,
  // or in that place, may only while it is still the very file measured,
  // with the length measured; where nothing was measured, it may.
  bool may_delete(std::string_view dos_name, const FileIdentity& directory,
                  const std::string& entry, const struct stat& now) const;

 private:
  struct Measure {
    std::string dos_name;
    FileIdentity directory;
    std::string entry;
    FileIdentity file;
    std::uint32_t length = 0;
  };
  // Where the measure of `file` under its name is kept, made when there is
  // none.
  std::size_t place_for(const OpenFile& file);

  std::vector<Measure> measures_;
};

}  // namespace quillmar::posix
