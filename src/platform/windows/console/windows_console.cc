// The console services of WindowsDos: the standard handles, the stream and
// the text screen.
#include <windows.h>

#include "platform/windows/console/key_wait.h"
#include "platform/windows/windows_dos.h"

namespace quillmar::windows {
namespace {

constexpr DWORD key_wait_pause_ms = 500;
constexpr int stream_columns = 80;

// The width of the process's console window, for the fit check of the
// stream; 80 columns without a console.
int console_window_width() {
  windows::OwnedHandle console(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (!console.valid() || !::GetConsoleScreenBufferInfo(console.get(), &buffer)) {
    return stream_columns;
  }
  return buffer.srWindow.Right - buffer.srWindow.Left + 1;
}

}  // namespace

// A console handle is the console; a device that is not one (such as NUL)
// is a character device but not the console.
DeviceInfo WindowsDos::device_info(Handle handle) {
  const windows::OpenFile* file = files_.find(handle);
  if (file == nullptr || ::GetFileType(file->handle) != FILE_TYPE_CHAR) return {};
  DWORD mode = 0;
  if (!::GetConsoleMode(file->handle, &mode)) return {.character_device = true};
  return {.character_device = true,
          .console_input = handle == standard_input,
          .console_output = handle == standard_output};
}

bool WindowsDos::output_is_console() { return device_info(standard_output).console_output; }

void WindowsDos::direct_console_output(char c) {
  if (output_is_console() && screen_.available()) {
    screen_.direct_output(c);
  } else {
    stream_.put_direct(c);
  }
}

// Console text for a standard output that is one of the run's files is
// dropped; only the reports go elsewhere (standard_stream_file).
void WindowsDos::stream_output(std::string_view text) {
  if (!output_is_run_file_) stream_.put(text);
}

ScreenInfo WindowsDos::screen_info() {
  if (!output_is_console() || !screen_.available()) {
    return {.rows = ScreenInfo{}.rows,
            .columns = console_window_width(),
            .cursor_row = 1,
            .cursor_column = 1};
  }
  return screen_.info();
}

void WindowsDos::screen_put(int row, int column, char c) { screen_.put(row, column, c); }

void WindowsDos::screen_scroll_up(int top, int bottom) { screen_.scroll_up(top, bottom); }

void WindowsDos::screen_set_cursor(int row, int column) { screen_.set_cursor(row, column); }

void WindowsDos::screen_show_cursor(bool visible) { screen_.show_cursor(visible); }

void WindowsDos::console_flush() {
  screen_.flush();
  stream_.flush();
}

void WindowsDos::pause() { ::Sleep(key_wait_pause_ms); }

void WindowsDos::flush_keyboard_and_read_key() { windows::read_fresh_key(); }

}  // namespace quillmar::windows
