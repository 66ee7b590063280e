// The text screen of console mode on the terminal that is standard output.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/dos.h"
#include "platform/linux/terminal/terminal_renderer.h"

namespace quillmar::linux_host {

// Sets itself up at its first use: the terminal's type and size, and with
// them all the memory the screen takes, when the console mode is chosen;
// the terminal's cursor at the first change. Changes reach the terminal at
// most about 30 times a second, each time showing exactly what the program
// has made of the screen so far; `flush` sends them at once. Direct console
// output goes out as it comes.
class TerminalScreen {
 public:
  // `fd`: the terminal, open for writing.
  explicit TerminalScreen(int fd) : fd_(fd) {}
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;
  ~TerminalScreen() { give_back_screen(); }

  // The terminal's type has what drawing takes (terminal_sequences.h) and
  // the screen's model fits in memory, so the screen can be drawn; a
  // terminal that cannot be drawn on gets console text as a stream instead.
  // Nothing is sent to the terminal to find it out.
  bool can_draw();
  // The screen is never drawn: as when its model does not fit in memory.
  void draw_nothing() { never_drawn_ = true; }
  ScreenInfo info();
  void put(int row, int column, char c);
  // The characters at the cells of `row` from `column` on.
  void write(int row, int column, std::string_view text);
  void scroll_up(int top, int bottom);
  void set_cursor(int row, int column);
  // Showing the cursor again ends the program's use of the screen: the
  // terminal is given back.
  void show_cursor(bool visible);
  // Direct console output, sent at once.
  void direct_output(std::string_view text);
  void flush();

  // Everything changed goes out, the terminal's whole screen becomes its
  // scroll region again and the cursor is shown at the screen's cursor.
  // For every way the run ends, a signal's too; a later change takes the
  // terminal again.
  void give_back_screen();

  // When no cursor position report comes, the cursor is taken to stand in
  // column 1 of the last row: the first output then scrolls the text area
  // and writes on the row above the last, losing nothing of the screen.
  static constexpr std::chrono::milliseconds report_timeout{200};

 private:
  // Takes the memory of the whole screen, once.
  void make_model();
  // The screen, its cursor asked at the first use; null when never drawn.
  TerminalRenderer* renderer();
  void changed(int count = 1);
  void send();

  // The clock is read only every so many changes.
  static constexpr int changes_per_clock_check = 32;
  static constexpr std::chrono::milliseconds refresh_interval{33};

  int fd_;
  std::optional<TerminalEntry> entry_;
  bool never_drawn_ = false;
  bool cursor_asked_ = false;
  unsigned set_ups_seen_ = 0;
  std::optional<TerminalRenderer> renderer_;
  int until_clock_check_ = changes_per_clock_check;
  std::chrono::steady_clock::time_point last_refresh_;
};

}  // namespace quillmar::linux_host
