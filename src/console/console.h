// Console text output: every ordinary console text of the program.
//
// Console mode writes at a cursor on the text screen, wrapping after the last
// column and scrolling the text area (every row but the last) at a line end.
// Stream mode, when standard output is not the console, sends the characters
// as they are with CR LF line ends.
#pragma once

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
  explicit Console(Dos& dos);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Mode mode() const { return mode_; }
  int width() const { return width_; }
  int row() const { return row_; }
  // The cursor column; in stream mode, the column the next character takes.
  int column() const { return mode_ == Mode::stream ? stream_column_ : column_; }

  // A whole text, moved to a new line first when it would not fit.
  void write_text(std::string_view text);
  void write_line(std::string_view text);
  // The number text of `value`, with the same fit check.
  void write_number(float value);
  // Characters at the cursor with no fit check (the percentage text).
  void write_characters(std::string_view text);
  void line_end();
  // Moves to a column of the current row; outside the screen it fails.
  void column_move(int column, const CallSite& site = CallSite::current());

  // The bell, through direct console output after what was written before.
  void bell();

  // Before text that goes out through direct console output (the reports):
  // everything gathered goes out and the screen's cursor stands at ours.
  void hand_over_cursor();
  // After such text: the cursor is wherever it left the screen's.
  void take_back_cursor();
  // At the end of the run: the screen's cursor shown again at ours.
  void give_back();

  // While one lives, the stream text written through the console is gathered
  // and goes to the platform in one piece when it ends (or sooner, when its
  // room is full): an update of a few short pieces then costs one crossing.
  class Gathering {
   public:
    explicit Gathering(Console& console) : console_(console) { console_.gathering_ = true; }
    Gathering(const Gathering&) = delete;
    Gathering& operator=(const Gathering&) = delete;
    ~Gathering() {
      console_.gathering_ = false;
      console_.send_gathered();
    }

   private:
    Console& console_;
  };

 private:
  void fit(std::size_t length);
  void put(char c);
  void begin_output();
  void stream(std::string_view text);
  void send_gathered();
  // What is gathered here, then everything the platform gathered, goes out.
  void flush();

  Dos& dos_;
  Mode mode_;
  int width_;
  int rows_;
  int row_;
  int column_;
  int stream_column_ = 1;
  bool started_ = false;
  bool scroll_at_start_ = false;
  bool gathering_ = false;
  // Room for a progress update with a percentage of any width.
  std::array<char, 64> gathered_{};
  std::size_t gathered_size_ = 0;
};

}  // namespace quillmar
