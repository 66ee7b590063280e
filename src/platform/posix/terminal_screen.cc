#include "platform/posix/terminal_screen.h"

#include <new>
#include <utility>

#include "platform/posix/interrupted.h"
#include "platform/posix/process_state.h"
#include "platform/posix/terminal_modes.h"
#include "platform/posix/terminal_probe.h"

namespace quillmar::posix {

TerminalRenderer set_up_terminal(int fd, TerminalEntry entry) {
  const ScreenSize size = terminal_size(fd, entry);
  const CursorPlace cursor =
      ask_cursor_place(fd, entry.sequences.cursor_report, TerminalScreen::report_timeout)
          .value_or(CursorPlace{.row = size.rows, .column = 1});
  return TerminalRenderer(std::move(entry.sequences), GlyphTable(environment_locale_is_utf8()),
                          ScreenInfo{.rows = size.rows,
                                     .columns = size.columns,
                                     .cursor_row = cursor.row,
                                     .cursor_column = cursor.column});
}

const TerminalEntry& TerminalScreen::entry() {
  if (!entry_) entry_.emplace(terminal_entry(fd_));
  return *entry_;
}

bool TerminalScreen::can_draw() { return !model_lacking_ && entry().sequences.draws_screen; }

// Without the memory for the screen's model the terminal is not drawn on:
// the platform never fails the program by an exception, and the console
// text then goes out as a stream.
TerminalRenderer* TerminalScreen::renderer() {
  if (!renderer_ && !model_lacking_) {
    try {
      renderer_.emplace(set_up_terminal(fd_, entry()));
      last_refresh_ = std::chrono::steady_clock::now();
    } catch (const std::bad_alloc&) {
      model_lacking_ = true;
    }
  }
  return renderer_ ? &*renderer_ : nullptr;
}

ScreenInfo TerminalScreen::info() {
  const TerminalRenderer* screen = renderer();
  return screen != nullptr ? screen->info() : ScreenInfo{};
}

void TerminalScreen::put(int row, int column, char c) {
  if (TerminalRenderer* screen = renderer()) {
    screen->put(row, column, c);
    changed();
  }
}

void TerminalScreen::write(int row, int column, std::string_view text) {
  if (TerminalRenderer* screen = renderer()) {
    screen->write(row, column, text);
    changed(static_cast<int>(text.size()));
  }
}

void TerminalScreen::scroll_up(int top, int bottom) {
  if (TerminalRenderer* screen = renderer()) {
    screen->scroll_up(top, bottom);
    changed();
  }
}

void TerminalScreen::set_cursor(int row, int column) {
  if (TerminalRenderer* screen = renderer()) screen->set_cursor(row, column);
}

void TerminalScreen::show_cursor(bool visible) {
  if (visible) {
    give_back_screen();
    return;
  }
  if (TerminalRenderer* screen = renderer()) {
    screen->hide_cursor();
    changed();
  }
}

void TerminalScreen::direct_output(std::string_view text) {
  if (TerminalRenderer* screen = renderer()) {
    for (const char c : text) screen->direct_output(c);
    flush();
  }
}

void TerminalScreen::flush() {
  if (!renderer_) return;
  if (const unsigned asked = terminal_set_ups_asked(); asked != set_ups_seen_) {
    set_ups_seen_ = asked;
    renderer_->set_up_again();
  }
  renderer_->render();
  send();
}

void TerminalScreen::give_back_screen() {
  if (!renderer_) return;
  if (process_ending()) make_room_for_give_back(fd_);
  renderer_->give_back();
  send();
}

void TerminalScreen::changed(int count) {
  until_clock_check_ -= count;
  if (until_clock_check_ > 0) return;
  until_clock_check_ = changes_per_clock_check;
  if (std::chrono::steady_clock::now() - last_refresh_ >= refresh_interval) flush();
}

// A failed write is dropped: the screen has nowhere else to go. A terminal
// that holds its output (stopped with Ctrl-S) must not keep a terminated run
// from ending, which write_all sees to. What was dropped may have been the
// give-back itself, so the bytes that give the screen back are kept as they
// were until something reaches the terminal whole: the process's own
// give-back at its end then sends them.
void TerminalScreen::send() {
  last_refresh_ = std::chrono::steady_clock::now();
  const std::string_view output = renderer_->output();
  const bool sent_whole = write_all(fd_, output) == output.size();
  const bool sent_any = !output.empty();
  renderer_->clear_output();
  if (sent_whole && sent_any) set_screen_give_back(renderer_->give_back_bytes());
}

}  // namespace quillmar::posix
