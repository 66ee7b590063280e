// The lengths the program measured, for the files it may delete.
//
// The program deletes a list that it measured empty. Another process (the
// board) may write the list, or put another file in its place, between the
// measure and the deletion; or the name may by then lead to another file (a
// directory on the way swapped, a better-answering entry made beside it).
// The deletion must then leave everything alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/handle_table.h"

namespace quillmar::windows {

class MeasuredFiles {
 public:
  // Notes that the disk file `file` measured `length` bytes. The record loop
  // measures its list in every turn: inline, the measure looked up once per
  // open file, whose names do not change while it is open.
  void note(OpenFile& file, std::uint32_t length) {
    if (!file.positioned) return;
    if (!file.measure) file.measure = place_for(file);
    Measure& measure = measures_[*file.measure];
    measure.file = file.identity;
    measure.length = length;
  }
  // Whether a file was measured under the DOS name `dos_name` or at the host
  // path `path`: its deletion must then check the file it would remove.
  bool concern(std::string_view dos_name, const std::wstring& path) const;
  // Whether the file at `path`, which `dos_name` leads to and which is now
  // `now` with `length` bytes, may be deleted: only while every file
  // measured under that DOS name or at that path is that very file, with
  // the length measured.
  bool may_delete(std::string_view dos_name, const std::wstring& path, const FileIdentity& now,
                  std::uint64_t length) const;

 private:
  struct Measure {
    std::string dos_name;
    std::wstring path;
    FileIdentity file;
    std::uint32_t length = 0;
  };
  static bool concerns(const Measure& measure, std::string_view dos_name, const std::wstring& path);
  // Where the measure of `file` under its names is kept, made when there is
  // none.
  std::size_t place_for(const OpenFile& file);

  std::vector<Measure> measures_;
};

}  // namespace quillmar::windows
