// Console text output: every ordinary console text of the program.
//
// Console mode writes at a cursor on the text screen, wrapping after the last
// column and scrolling the text area (every row but the last) at a line end.
// Stream mode, when standard output is not the console, sends the characters
// as they are with CR LF line ends.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "errors/run_error.h"
#include "platform/dos.h"

namespace quillmar {

// A handle is the console when it is a character device flagged as console
// input or console output; a file, a pipe or another device is not.
bool is_console(const DeviceInfo& info);

class Console {
 public:
  enum class Mode { screen, stream };

  // Decides the mode once, from the device information of standard output.
  explicit Console(DosConsole& dos);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // While it lasts, the console output made reaches the console whole or
  // not at all when the run is ended from outside: the platform acts on the
  // request only after it (dos.h).
  class Unit {
   public:
    explicit Unit(Console& console) : dos_(console.dos_) { dos_.begin_console_unit(); }
    ~Unit() { dos_.end_console_unit(); }
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

   private:
    DosConsole& dos_;
  };

  Mode mode() const { return mode_; }
  int width() const { return width_; }
  int row() const { return row_; }
  // The cursor column; in stream mode, the column the next character takes.
  int column() const { return mode_ == Mode::stream ? stream_column_ : column_; }

  // A whole text, moved to a new line first when it would not fit.
  void write_text(std::string_view text) {
    fit(text.size());
    write_characters(text);
  }
  // Characters at the cursor with no fit check (the percentage text).
  void write_characters(std::string_view text) {
    begin_output();
    if (mode_ != Mode::stream) {
      put_on_screen(text);
      return;
    }
    stream(text);
    stream_column_ += static_cast<int>(text.size());
  }
  // Moves to a column of the current row; outside the screen it fails.
  void column_move(int column, const CallSite& site = CallSite::current()) {
    if (column < 1 || column > width_) raise_failure(ReportNumber::illegal_function_call, site);
    begin_output();
    if (mode_ == Mode::screen) column_ = column;
  }

  void write_line(std::string_view text);
  void line_end();

  // The bell, through direct console output after what was written before.
  void bell();

  // Before text that goes out through direct console output (the reports):
  // everything gathered goes out and the screen's cursor stands at ours.
  void hand_over_cursor();
  // After such text: the cursor is wherever it left the screen's.
  void take_back_cursor();
  // At the end of the run: the screen's cursor shown again at ours.
  void give_back();

 private:
  void fit(std::size_t length) {
    const int c = column();
    if (c != 1 && static_cast<std::size_t>(c - 1) + length > static_cast<std::size_t>(width_)) {
      line_end();
    }
  }
  void begin_output() {
    if (!started_) start_output();
  }
  void start_output();
  void put_on_screen(std::string_view text);
  // Stream text is gathered here and crosses to the platform when the room
  // is full and at every flush: the progress updates of a few records cross
  // as one piece. The platform reads its clock only every few hundred
  // characters, so this adds little to how long text may wait.
  void stream(std::string_view text) {
    if (text.size() > gathered_.size() - gathered_size_) {
      send(text);
      return;
    }
    std::copy(text.begin(), text.end(), gathered_.begin() + gathered_size_);
    gathered_size_ += text.size();
  }
  // What is gathered, then `text`, kept for later when it has room.
  void send(std::string_view text);
  void send_gathered();
  // What is gathered here, then everything the platform gathered, goes out.
  void flush();

  DosConsole& dos_;
  Mode mode_;
  int width_;
  int rows_;
  int row_;
  int column_;
  // Between hand_over_cursor and take_back_cursor.
  bool handed_over_ = false;
  int stream_column_ = 1;
  bool started_ = false;
  bool scroll_at_start_ = false;
  // Room for a few progress updates; more than one with a percentage of
  // any width.
  std::array<char, 64> gathered_{};
  std::size_t gathered_size_ = 0;
};

}  // namespace quillmar
