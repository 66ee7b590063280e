// Channel 2: the text report, written through a 512-byte buffer.
//
// Bytes reach the file only when the buffer is full and another byte comes,
// and at close. An earlier report is kept whole until the first write-out,
// which cuts it to length 0 before writing.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "errors/run_error.h"
#include "formats/channel_file.h"
#include "platform/dos.h"

namespace quillmar {

inline constexpr std::size_t report_buffer_size = 512;

class TextReport {
 public:
  TextReport(Dos& dos, Handle handle) : file_(dos, handle) {}

  // The eight lines of a user block, in the order they are written: eight
  // lines a record, so they are inline.
  void write_start_marker(const CallSite& site = CallSite::current()) {
    write_line(start_marker, {}, site);
  }
  void write_record_line(std::string_view counter_text,
                         const CallSite& site = CallSite::current()) {
    write_line("RECORD    :", counter_text, site);
  }
  void write_real_name_line(std::string_view field, const CallSite& site = CallSite::current()) {
    write_line("REALNAME  : ", field, site);
  }
  void write_street_line(std::string_view field, const CallSite& site = CallSite::current()) {
    write_line("STREET    : ", field, site);
  }
  void write_city_state_line(std::string_view field, const CallSite& site = CallSite::current()) {
    write_line("CITY-STATE: ", field, site);
  }
  void write_zip_code_line(std::string_view field, const CallSite& site = CallSite::current()) {
    write_line("ZIPCODE   : ", field, site);
  }
  void write_end_marker(const CallSite& site = CallSite::current()) {
    write_line(end_marker, {}, site);
  }
  void write_separator(const CallSite& site = CallSite::current()) { write_line(" ", {}, site); }

  // Writes out the buffer (with the cut, if still pending) and gives the
  // handle back. The handle is given back even when the write-out fails.
  void close(const CallSite& site = CallSite::current());

 private:
  static constexpr std::string_view line_end = "\r\n";
  static constexpr std::string_view start_marker =
      "[SOU] =====================================================================";
  static constexpr std::string_view end_marker =
      "[EOU] =====================================================================";
  static_assert(start_marker.size() == 75 && end_marker.size() == 75);

  // Most lines fit in the buffer as it stands: their pieces are copied with
  // one check for the whole line. A line that does not fit takes the general
  // way, piece by piece through the write-out; the bytes, and the moments
  // they reach the file, are the same.
  void write_line(std::string_view label, std::string_view text, const CallSite& site) {
    const std::size_t size = label.size() + text.size() + line_end.size();
    if (size > buffer_.size() - fill_) {
      write_line_piece_by_piece(label, text, site);
      return;
    }
    char* out = buffer_.data() + fill_;
    out = std::copy(label.begin(), label.end(), out);
    out = std::copy(text.begin(), text.end(), out);
    std::copy(line_end.begin(), line_end.end(), out);
    fill_ += size;
  }
  void write_line_piece_by_piece(std::string_view label, std::string_view text,
                                 const CallSite& site);
  void append(std::string_view bytes, const CallSite& site);
  void write_out(const CallSite& site);

  ChannelFile file_;
  bool cut_pending_ = true;
  std::size_t fill_ = 0;
  std::array<char, report_buffer_size> buffer_{};
};

}  // namespace quillmar
