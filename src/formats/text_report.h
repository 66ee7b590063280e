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

  // The eight lines of a user block, in the order they are written.
  void write_start_marker(const CallSite& site = CallSite::current());
  void write_record_line(float record_counter, const CallSite& site = CallSite::current());
  void write_real_name_line(std::string_view field, const CallSite& site = CallSite::current());
  void write_street_line(std::string_view field, const CallSite& site = CallSite::current());
  void write_city_state_line(std::string_view field, const CallSite& site = CallSite::current());
  void write_zip_code_line(std::string_view field, const CallSite& site = CallSite::current());
  void write_end_marker(const CallSite& site = CallSite::current());
  void write_separator(const CallSite& site = CallSite::current());

  // Writes out the buffer (with the cut, if still pending) and gives the
  // handle back. The handle is given back even when the write-out fails.
  void close(const CallSite& site = CallSite::current());

 private:
  void write_line(std::string_view label, std::string_view text, const CallSite& site);
  // Most pieces fit in the buffer as it stands; only the others take the
  // way through a write-out.
  void append(std::string_view bytes, const CallSite& site) {
    if (bytes.size() <= buffer_.size() - fill_) {
      std::copy_n(bytes.data(), bytes.size(), buffer_.data() + fill_);
      fill_ += bytes.size();
    } else {
      append_with_write_out(bytes, site);
    }
  }
  void append_with_write_out(std::string_view bytes, const CallSite& site);
  void write_out(const CallSite& site);

  ChannelFile file_;
  bool cut_pending_ = true;
  std::size_t fill_ = 0;
  std::array<char, report_buffer_size> buffer_{};
};

}  // namespace quillmar
