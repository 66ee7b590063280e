#include "console/console.h"

#include <algorithm>
#include <utility>

namespace quillmar {
namespace {
constexpr int narrowest_screen = 40;
}  // namespace

bool is_console(const DeviceInfo& info) {
  return info.character_device && (info.console_input || info.console_output);
}

Console::Console(DosConsole& dos) : dos_(dos) {
  mode_ = is_console(dos.device_info(standard_output)) ? Mode::screen : Mode::stream;
  const ScreenInfo screen = dos.screen_info();
  // A text screen is never narrower than the 40-column modes, which every
  // column the program moves to fits; a narrower terminal window shows
  // less of it rather than failing the run.
  width_ = std::max(screen.columns, narrowest_screen);
  rows_ = std::max(screen.rows, 2);
  row_ = std::clamp(screen.cursor_row, 1, rows_);
  column_ = std::clamp(screen.cursor_column, 1, width_);
  if (row_ == rows_) {
    // The last row lies outside the text area: start on the row above it,
    // which the first output makes room on.
    row_ = rows_ - 1;
    scroll_at_start_ = true;
  }
}

void Console::start_output() {
  started_ = true;
  if (mode_ != Mode::screen) return;
  dos_.screen_show_cursor(false);
  if (scroll_at_start_) dos_.screen_scroll_up(1, rows_ - 1);
}

void Console::write_line(std::string_view text) {
  write_text(text);
  line_end();
}

void Console::put_on_screen(std::string_view text) {
  while (!text.empty()) {
    if (column_ > width_) line_end();
    // The characters up to the last column go to the screen together.
    const auto room = static_cast<std::size_t>(width_ - column_ + 1);
    const std::string_view run = text.substr(0, room);
    dos_.screen_write(row_, column_, run);
    column_ += static_cast<int>(run.size());
    text.remove_prefix(run.size());
  }
}

void Console::send(std::string_view text) {
  send_gathered();
  if (text.size() <= gathered_.size()) {
    stream(text);
  } else {
    dos_.stream_output(text);
  }
}

void Console::flush() {
  send_gathered();
  dos_.console_flush();
}

void Console::send_gathered() {
  if (gathered_size_ == 0) return;
  // One unit: a request to end is not acted on while the text crosses, so
  // that none of it is lost with it (a record's percentage and counter among
  // it, or the last of them).
  const Unit whole(*this);
  // Emptied first: a fault may run the end of the run from inside the
  // host's write, and that must not send the same text again.
  const std::size_t size = std::exchange(gathered_size_, 0);
  dos_.stream_output({gathered_.data(), size});
}

void Console::line_end() {
  begin_output();
  if (mode_ == Mode::stream) {
    stream("\r\n");
    stream_column_ = 1;
    return;
  }
  if (row_ >= rows_ - 1) {
    dos_.screen_scroll_up(1, rows_ - 1);
    row_ = rows_ - 1;
  } else {
    ++row_;
  }
  column_ = 1;
}

void Console::bell() {
  flush();
  dos_.direct_console_output('\a');
}

void Console::hand_over_cursor() {
  handed_over_ = true;
  if (mode_ == Mode::screen) dos_.screen_set_cursor(row_, std::min(column_, width_));
  flush();
}

void Console::take_back_cursor() {
  handed_over_ = false;
  if (mode_ == Mode::stream) {
    // Direct output ends every report with a line end.
    stream_column_ = 1;
    return;
  }
  const ScreenInfo screen = dos_.screen_info();
  row_ = std::clamp(screen.cursor_row, 1, rows_ - 1);
  column_ = std::clamp(screen.cursor_column, 1, width_);
}

void Console::give_back() {
  // Ended while direct output had the cursor (from outside, during a
  // report or the key wait): the screen's cursor stays where it left it.
  if (handed_over_) take_back_cursor();
  if (mode_ == Mode::screen && started_) {
    dos_.screen_set_cursor(row_, std::min(column_, width_));
    dos_.screen_show_cursor(true);
  }
  flush();
}

}  // namespace quillmar
