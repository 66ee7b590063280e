// The console services of LinuxDos, over standard output and the terminal,
// and the text screen of console mode: the terminal that is standard output.
// When standard output is not a terminal, or one that cannot be drawn on,
// the screen is never drawn on, and its width is the run's terminal's, for
// the fit check of the stream.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "platform/linux/linux_dos.h"
#include "platform/linux/terminal/terminal_glyphs.h"
#include "platform/linux/terminal/terminal_key_read.h"
#include "platform/linux/terminal/terminal_probe.h"

namespace quillmar::linux_host {
namespace {

constexpr std::chrono::milliseconds key_wait_pause{500};

}  // namespace

// A terminal is the console; a device that is not a terminal (such as
// /dev/null) is a character device but not the console, and so is a
// terminal on standard output that cannot be drawn on (TERM=dumb, vt52): it
// gets the console text as a stream.
DeviceInfo LinuxDos::device_info(Handle handle) {
  const linux_host::OpenFile* file = files_.find(handle);
  if (file == nullptr) return {};
  if (::isatty(file->fd) == 1) {
    return {.character_device = true,
            .console_input = handle == standard_input,
            .console_output = handle == standard_output && screen_drawn()};
  }
  struct stat status {};
  if (::fstat(file->fd, &status) == 0 && S_ISCHR(status.st_mode)) {
    return {.character_device = true};
  }
  return {};
}

// On a terminal that is not drawn on, the console text shows as glyphs, as
// on the screen; a file or a pipe gets it byte for byte.
void LinuxDos::choose_console_text() {
  if (console_text_chosen_) return;
  console_text_chosen_ = true;
  if (!screen_drawn() && *output_is_terminal_) {
    console_.show_glyphs(linux_host::environment_locale_is_utf8());
  }
}

void LinuxDos::direct_console_output(char c) { direct_console_text(std::string_view(&c, 1)); }

void LinuxDos::direct_console_text(std::string_view text) {
  choose_console_text();
  if (screen_drawn()) {
    screen_.direct_output(text);
  } else {
    console_.put_direct(text);
  }
}

// Console text for a standard output that is one of the run's files is
// dropped; only the reports go elsewhere (is_standard_stream_file).
void LinuxDos::stream_output(std::string_view text) {
  if (output_is_run_file_) return;
  choose_console_text();
  console_.put(text);
}

void LinuxDos::console_flush() {
  screen_.flush();
  console_.flush();
}

void LinuxDos::pause() { linux_host::pause_for(key_wait_pause); }

void LinuxDos::flush_keyboard_and_read_key() { linux_host::read_fresh_key(); }

// Standard output stays what it was at start for the whole run: it is
// asked once, not at every character.
bool LinuxDos::screen_drawn() {
  if (!output_is_terminal_) output_is_terminal_ = ::isatty(standard_output_fd) == 1;
  return *output_is_terminal_ && screen_.can_draw();
}

ScreenInfo LinuxDos::screen_info() {
  if (!screen_drawn()) {
    return {.rows = ScreenInfo{}.rows,
            .columns = linux_host::run_terminal_width(),
            .cursor_row = 1,
            .cursor_column = 1};
  }
  return screen_.info();
}

void LinuxDos::screen_put(int row, int column, char c) { screen_.put(row, column, c); }

void LinuxDos::screen_write(int row, int column, std::string_view text) {
  screen_.write(row, column, text);
}

void LinuxDos::screen_scroll_up(int top, int bottom) { screen_.scroll_up(top, bottom); }

void LinuxDos::screen_set_cursor(int row, int column) { screen_.set_cursor(row, column); }

void LinuxDos::screen_show_cursor(bool visible) { screen_.show_cursor(visible); }

}  // namespace quillmar::linux_host
