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
  TextReport(DosFiles& dos, Handle handle) : file_(dos, handle) {}

  // The eight lines of a user block, in the order they are written.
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

  // The longest line of a user block: a label, a field of 255 bytes, the
  // line end.
  static constexpr std::size_t longest_line = 12 + 255 + line_end.size();

  // A line goes into the buffer whole, running on into the room behind its
  // 512 bytes; when it did, the first 512 go out and the rest stays. The
  // bytes, and the line during which they reach the file, are those of
  // storing the line byte by byte with a write-out of the full buffer
  // before the byte that finds it full. A longer line takes that way.
  void write_line(std::string_view label, std::string_view text, const CallSite& site) {
    const std::size_t size = label.size() + text.size() + line_end.size();
    // Whole: 1,212 instructions a record fewer than byte by byte (bench/fast_paths.py).
    if (size > longest_line) {
      write_line_byte_by_byte(label, text, site);
      return;
    }
    // The new fill is taken before the copies: stores of char may alias
    // the member, which would have to be read back after them.
    const std::size_t filled = fill_ + size;
    char* out = bytes_.data() + fill_;
    out = std::copy(label.begin(), label.end(), out);
    out = std::copy(text.begin(), text.end(), out);
    std::copy(line_end.begin(), line_end.end(), out);
    fill_ = filled;
    if (filled > report_buffer_size) write_out_and_keep_the_rest(site);
  }
  void write_line_byte_by_byte(std::string_view label, std::string_view text, const CallSite& site);
  void append(std::string_view bytes, const CallSite& site);
  void write_out_and_keep_the_rest(const CallSite& site);
  // Writes out the first `count` bytes (with the cut, if still pending).
  void write_out(std::size_t count, const CallSite& site);

  ChannelFile file_;
  bool cut_pending_ = true;
  // The buffer's bytes; at most 512 between two lines.
  std::size_t fill_ = 0;
  std::array<char, report_buffer_size + longest_line> bytes_{};
};

}  // namespace quillmar
