#include "formats/text_report.h"

#include <algorithm>

#include "errors/dos_failure.h"

namespace quillmar {
void TextReport::write_line_byte_by_byte(std::string_view label, std::string_view text,
                                         const CallSite& site) {
  append(label, site);
  append(text, site);
  append(line_end, site);
}

void TextReport::append(std::string_view bytes, const CallSite& site) {
  while (!bytes.empty()) {
    // A full buffer goes out only when one more byte arrives for it.
    if (fill_ == report_buffer_size) {
      write_out(fill_, site);
      fill_ = 0;
    }
    const std::size_t count = std::min(bytes.size(), report_buffer_size - fill_);
    std::copy_n(bytes.data(), count, bytes_.data() + fill_);
    fill_ += count;
    bytes.remove_prefix(count);
  }
}

void TextReport::write_out_and_keep_the_rest(const CallSite& site) {
  write_out(report_buffer_size, site);
  const auto rest = bytes_.begin() + report_buffer_size;
  fill_ = static_cast<std::size_t>(std::copy(rest, bytes_.begin() + fill_, bytes_.begin()) -
                                   bytes_.begin());
}

void TextReport::write_out(std::size_t count, const CallSite& site) {
  const auto refused = [&](DosError e) {
    fill_ = 0;  // the bytes of a refused write are lost, and those after them
    raise_if_device_level(file_.dos(), e, site);
    raise_access_refusal(file_.dos(), site);
  };
  if (cut_pending_) {
    cut_pending_ = false;
    const DosResult<std::size_t> cut = file_.dos().write(file_.handle(), {});
    if (!cut.ok()) refused(cut.error);
  }
  if (count == 0) return;
  const DosResult<std::size_t> written = file_.dos().write(file_.handle(), {bytes_.data(), count});
  if (!written.ok()) refused(written.error);
  if (written.value < count) {
    // A full disk: the report is closed at once, keeping what was written.
    fill_ = 0;
    file_.close();
    raise_refusal(file_.dos(), ReportNumber::disk_full, site);
  }
}

void TextReport::close(const CallSite& site) {
  if (!file_.is_open()) return;
  // The handle goes back to the host even when the write-out fails.
  struct GiveBack {
    ChannelFile& file;
    ~GiveBack() { file.close(); }
  } give_back{file_};
  write_out(fill_, site);
  fill_ = 0;
  if (const auto end = file_.dos().seek_to_end(file_.handle()); !end.ok()) {
    raise_if_device_level(file_.dos(), end.error, site);
    raise_refusal(file_.dos(), ReportNumber::bad_record_number, site);
  }
  const DosError closed = file_.close();
  if (closed != DosError::none) {
    // The host may only now find that it could not keep the bytes.
    raise_if_device_level(file_.dos(), closed, site);
    raise_refusal(file_.dos(), ReportNumber::path_file_access_error, site);
  }
}

}  // namespace quillmar
