#include "formats/text_report.h"

#include <algorithm>

#include "errors/dos_failure.h"
#include "formats/number_text.h"

namespace quillmar {
namespace {

constexpr std::string_view line_end = "\r\n";
constexpr std::string_view start_marker =
    "[SOU] =====================================================================";
constexpr std::string_view end_marker =
    "[EOU] =====================================================================";
static_assert(start_marker.size() == 75 && end_marker.size() == 75);

}  // namespace

void TextReport::write_start_marker(const CallSite& site) { write_line(start_marker, {}, site); }

void TextReport::write_record_line(float record_counter, const CallSite& site) {
  write_line("RECORD    :", number_text(record_counter), site);
}

void TextReport::write_real_name_line(std::string_view field, const CallSite& site) {
  write_line("REALNAME  : ", field, site);
}

void TextReport::write_street_line(std::string_view field, const CallSite& site) {
  write_line("STREET    : ", field, site);
}

void TextReport::write_city_state_line(std::string_view field, const CallSite& site) {
  write_line("CITY-STATE: ", field, site);
}

void TextReport::write_zip_code_line(std::string_view field, const CallSite& site) {
  write_line("ZIPCODE   : ", field, site);
}

void TextReport::write_end_marker(const CallSite& site) { write_line(end_marker, {}, site); }

void TextReport::write_separator(const CallSite& site) { write_line(" ", {}, site); }

void TextReport::write_line(std::string_view label, std::string_view text, const CallSite& site) {
  append(label, site);
  append(text, site);
  append(line_end, site);
}

void TextReport::append_with_write_out(std::string_view bytes, const CallSite& site) {
  while (!bytes.empty()) {
    // A full buffer goes out only when one more byte arrives for it.
    if (fill_ == buffer_.size()) write_out(site);
    const std::size_t count = std::min(bytes.size(), buffer_.size() - fill_);
    std::copy_n(bytes.data(), count, buffer_.data() + fill_);
    fill_ += count;
    bytes.remove_prefix(count);
  }
}

void TextReport::write_out(const CallSite& site) {
  const auto refused = [&](DosError e) {
    fill_ = 0;  // the bytes of a refused write are lost
    raise_if_device_level(file_.dos(), e, site);
    raise_access_refusal(file_.dos(), site);
  };
  if (cut_pending_) {
    cut_pending_ = false;
    const DosResult<std::size_t> cut = file_.dos().write(file_.handle(), {});
    if (!cut.ok()) refused(cut.error);
  }
  if (fill_ == 0) return;
  const DosResult<std::size_t> written = file_.dos().write(file_.handle(), {buffer_.data(), fill_});
  if (!written.ok()) refused(written.error);
  if (written.value < fill_) {
    // A full disk: the report is closed at once, keeping what was written.
    fill_ = 0;
    file_.close();
    raise_failure(error::disk_full, site);
  }
  fill_ = 0;
}

void TextReport::close(const CallSite& site) {
  if (!file_.is_open()) return;
  // The handle goes back to the host even when the write-out fails.
  struct GiveBack {
    ChannelFile& file;
    ~GiveBack() { file.close(); }
  } give_back{file_};
  write_out(site);
  if (const auto end = file_.dos().seek_to_end(file_.handle()); !end.ok()) {
    raise_if_device_level(file_.dos(), end.error, site);
    raise_failure(error::bad_record_number, site);
  }
  const DosError closed = file_.close();
  if (closed != DosError::none) {
    // The host may only now find that it could not keep the bytes.
    raise_if_device_level(file_.dos(), closed, site);
    raise_failure(error::path_file_access_error, site);
  }
}

}  // namespace quillmar
