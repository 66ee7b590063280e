#include "platform/linux/terminal/terminal_screen.h"

#include <new>
#include <utility>

#include "platform/linux/interrupted.h"
#include "platform/linux/process_state.h"
#include "platform/linux/terminal/terminal_modes.h"
#include "platform/linux/terminal/terminal_probe.h"

namespace quillmar::linux_host {

namespace {

// While it lasts, an allocation that fails does so plainly: the program's
// new handler, which gives back the memory the program set aside for its own
// failures, is not called. A screen too large for the memory left is no
// failure of the run, and the reserve stays for those.
class PlainAllocations {
 public:
  PlainAllocations() : saved_(std::set_new_handler(nullptr)) {}
  ~PlainAllocations() { std::set_new_handler(saved_); }
  PlainAllocations(const PlainAllocations&) = delete;
  PlainAllocations& operator=(const PlainAllocations&) = delete;

 private:
  std::new_handler saved_;
};

}  // namespace

// All the memory the screen takes is taken here, so that later changes take
// none and the screen never fails the run: the platform never fails the
// program by an exception. Without it the terminal is not drawn on, and the
// console text goes out as a stream. Until the terminal reports its cursor,
// the cursor stands at the start of the last row.
void TerminalScreen::make_model() {
  const PlainAllocations plain;
  try {
    if (!entry_) entry_.emplace(terminal_entry(fd_));
    if (!entry_->sequences.draws_screen) {
      never_drawn_ = true;
      return;
    }
    const ScreenSize size = terminal_size(fd_, *entry_);
    renderer_.emplace(entry_->sequences, GlyphTable(environment_locale_is_utf8()),
                      ScreenInfo{.rows = size.rows,
                                 .columns = size.columns,
                                 .cursor_row = size.rows,
                                 .cursor_column = 1});
    renderer_->send_when_full([this] { send(); });
  } catch (const std::bad_alloc&) {
    renderer_.reset();
    never_drawn_ = true;
  }
}

bool TerminalScreen::can_draw() {
  if (never_drawn_) return false;
  if (!renderer_) make_model();
  return renderer_.has_value();
}

TerminalRenderer* TerminalScreen::renderer() {
  if (!can_draw()) return nullptr;
  if (!cursor_asked_) {
    cursor_asked_ = true;
    if (const auto cursor =
            ask_cursor_place(fd_, entry_->sequences.cursor_report, report_timeout)) {
      renderer_->set_cursor(cursor->row, cursor->column);
    }
    last_refresh_ = std::chrono::steady_clock::now();
  }
  return &*renderer_;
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

}  // namespace quillmar::linux_host
