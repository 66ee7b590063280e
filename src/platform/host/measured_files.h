// The lengths the program measured, for the files it may delete.
//
// The program deletes a list that it measured empty. Another process (the
// board) may write the list, or put another file in its place, between the
// measure and the deletion. Or the name may by then lead to another file: a
// directory on the way was moved and another put in its place, or an entry
// made beside it matches better. The deletion must then leave everything
// alone. Each platform tells where a file lies on its host
// (`Place`) and which file it is (`Identity`).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/names/dos_name.h"

namespace quillmar {

template <class Place, class Identity>
class MeasuredFiles {
 public:
  // Where the measure of a file opened under `dos_name` at `place` is kept,
  // made when there is none. Looked up once per open file, whose names do
  // not change while it is open.
  std::size_t measure_for(std::string_view dos_name, const Place& place) {
    const auto found = std::ranges::find_if(measures_, [&](const Measure& m) {
      return m.place == place && same_dos_name(m.dos_name, dos_name);
    });
    if (found != measures_.end()) return static_cast<std::size_t>(found - measures_.begin());
    measures_.push_back({std::string(dos_name), place, {}, 0});
    return measures_.size() - 1;
  }
  // Notes that `file` measured `length` bytes.
  void note(std::size_t measure, const Identity& file, std::uint32_t length) {
    measures_[measure].file = file;
    measures_[measure].length = length;
  }
  // Whether a file was measured under the DOS name `dos_name` or at `place`:
  // its deletion must then check the file it would remove.
  bool concern(std::string_view dos_name, const Place& place) const {
    return std::ranges::any_of(measures_,
                               [&](const Measure& m) { return concerns(m, dos_name, place); });
  }
  // Whether the file at `place`, which `dos_name` leads to and which is now
  // `now` with `length` bytes, may be deleted: only while every file
  // measured under that DOS name or at that place is that very file, with
  // the length measured. Where nothing was measured, it may.
  bool may_delete(std::string_view dos_name, const Place& place, const Identity& now,
                  std::uint64_t length) const {
    return std::ranges::all_of(measures_, [&](const Measure& m) {
      return !concerns(m, dos_name, place) || (m.file == now && m.length == length);
    });
  }

 private:
  struct Measure {
    std::string dos_name;
    Place place;
    Identity file;
    std::uint32_t length = 0;
  };
  static bool concerns(const Measure& m, std::string_view dos_name, const Place& place) {
    return same_dos_name(m.dos_name, dos_name) || m.place == place;
  }

  std::vector<Measure> measures_;
};

}  // namespace quillmar
