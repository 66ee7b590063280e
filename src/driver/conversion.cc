#include "driver/conversion.h"

#include "console/percentage.h"
#include "console/progress_line.h"
#include "driver/banner.h"
#include "driver/diagnostic.h"
#include "driver/open_files.h"
#include "driver/path_prefix.h"
#include "driver/request.h"
#include "formats/number_text.h"
#include "formats/user_record.h"

namespace quillmar {

RunEnd convert(Dos& dos, Console& console, Channels& channels) {
  const Bytes tail = dos.command_tail();
  const Request request = request_of(typed_argument(tail));
  if (request == Request::version) {
    print_version(console);
    return RunEnd::asked;
  }
  print_banner(console);
  if (request == Request::help) {
    print_help(console);
    return RunEnd::asked;
  }
  const Bytes prefix = path_prefix(tail);
  if (prefix.empty()) {
    console.bell();
    print_usage(console);
    return RunEnd::nothing_listed;
  }

  // A host directory typed as it stands is where the list lies, whatever
  // the DOS rules would make of its name; the console shows the prefix.
  const UserListName list_name{prefix + "USER.LST", dos.typed_directory(typed_argument(tail))};
  bool created = false;
  UserList& list = channels.user_list.emplace(open_user_list(dos, list_name, created));
  if (list.file_length() == 0) {
    // Named while it is open: the host may name a file it no longer has
    // otherwise.
    const Bytes host_path = dos.host_path(list.handle());
    channels.close_all();
    delete_user_list(dos, list_name);
    console.write_line(list_name.shown + " zero bytes");
    diagnose_nothing_listed(dos, console, host_path, created);
    return RunEnd::nothing_listed;
  }

  TextReport& report = channels.report.emplace(open_text_report(dos, list));
  const std::int32_t list_length = list.file_length();
  ProgressLine progress(console);
  progress.print_caption();

  float record_counter = 0.0f;
  // One text of the counter serves the progress line and the report.
  CounterText counter_text;
  // Signed 32-bit like the list length; summed unsigned so that it wraps
  // rather than overflows on a list past 2 GiB.
  std::uint32_t bytes_read = 0;
  UserRecord record;
  while (!list.end_of_file() && list.read_position() != list.file_length()) {
    record_counter += 1.0f;
    list.read_record(record);
    bytes_read += static_cast<std::uint32_t>(record.length);
    const std::int32_t share = percentage(static_cast<std::int32_t>(bytes_read), list_length);
    const std::string_view counter = counter_text.text_of(record_counter);
    progress.update(share, counter);

    // Each line goes out as soon as its field is decoded, so a record too
    // short for a field keeps the lines before it in the report.
    const std::string_view real_name = decode_field(record, real_name_offset);
    report.write_start_marker();
    report.write_record_line(counter);
    report.write_real_name_line(real_name);
    const std::string_view street = decode_field(record, street_offset);
    report.write_street_line(street);
    const std::string_view city_state = decode_field(record, city_state_offset);
    report.write_city_state_line(city_state);
    const std::string_view zip_code = decode_field(record, zip_code_offset);
    report.write_zip_code_line(zip_code);
    report.write_end_marker();
    report.write_separator();
  }

  console.line_end();
  channels.close_all();
  return RunEnd::listed;
}

}  // namespace quillmar
