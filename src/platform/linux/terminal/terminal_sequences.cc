#include "platform/linux/terminal/terminal_sequences.h"

#include <utility>

// The low-level terminfo interface only; its header defines macros with
// common names, so nothing else is included after it.
#include <term.h>

namespace quillmar::linux_host {
namespace {

// The capability, padding dropped; empty when the entry lacks it.
std::string capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return without_padding(value);
}

std::string formatted(const std::string& sequence, int first, int second) {
  const char* text = tiparm(sequence.c_str(), first, second);
  return text == nullptr ? std::string() : std::string(text);
}

constexpr const char* ansi_address = "\x1b[%i%p1%d;%p2%dH";
constexpr const char* ansi_region = "\x1b[%i%p1%d;%p2%dr";
constexpr const char* ansi_report = "\x1b[6n";
// u6, the form of the answer: rows and columns from 1, in decimal.
constexpr const char* ansi_report_form = "\x1b[%i%d;%dR";

// The entry's question for the cursor's place, when its answer comes in the
// one form the program reads; empty when there is none.
std::string cursor_report(const std::string& address_cursor) {
  const std::string form = capability("u6");
  if (!form.empty() && form != ansi_report_form) return {};
  const std::string request = capability("u7");
  if (!request.empty()) return request;
  return address_cursor == ansi_address ? ansi_report : std::string();
}

int recorded_number(const char* name) {
  const int value = tigetnum(name);
  return value > 0 ? value : 0;
}

// The entry that setupterm read.
TerminalEntry entry_read() {
  std::string address_cursor = capability("cup");
  std::string scroll_region = capability("csr");
  std::string scroll_text_up = capability("ind");
  std::string hide_cursor = capability("civis");
  std::string show_cursor = capability("cnorm");
  if (hide_cursor.empty() || show_cursor.empty()) {
    hide_cursor.clear();
    show_cursor.clear();
  }
  std::string report = cursor_report(address_cursor);
  const bool draws_screen = !address_cursor.empty() && !scroll_region.empty() && !report.empty();
  std::string reset_region = scroll_region == ansi_region ? "\x1b[r" : "";
  return {.sequences = {.address_cursor = std::move(address_cursor),
                        .scroll_region = std::move(scroll_region),
                        .scroll_text_up =
                            scroll_text_up.empty() ? std::string("\n") : std::move(scroll_text_up),
                        .hide_cursor = std::move(hide_cursor),
                        .show_cursor = std::move(show_cursor),
                        .cursor_report = std::move(report),
                        .reset_region = std::move(reset_region),
                        .draws_screen = draws_screen},
          .height = recorded_number("lines"),
          .width = recorded_number("cols")};
}

}  // namespace

std::string TerminalSequences::cursor_to(int row, int column) const {
  return formatted(address_cursor, row - 1, column - 1);
}

std::string TerminalSequences::region(int top, int bottom) const {
  return formatted(scroll_region, top - 1, bottom - 1);
}

std::string TerminalSequences::whole_screen_region(int rows) const {
  return reset_region.empty() ? region(1, rows) : reset_region;
}

TerminalSequences ansi_sequences() {
  return {.address_cursor = ansi_address,
          .scroll_region = ansi_region,
          .scroll_text_up = "\n",
          .hide_cursor = "\x1b[?25l",
          .show_cursor = "\x1b[?25h",
          .cursor_report = ansi_report,
          .reset_region = "\x1b[r"};
}

TerminalEntry terminal_entry(int fd) {
  int status = 0;
  // A null type is TERM's; with a status to report to, an unknown type is
  // not fatal. Success is 0 (curses' OK, whose header is not wanted here).
  if (setupterm(nullptr, fd, &status) != 0) return {.sequences = ansi_sequences()};
  TerminalEntry entry = entry_read();
  // Everything is copied out: terminfo's own copy goes.
  del_curterm(cur_term);
  return entry;
}

std::string without_padding(const std::string& sequence) {
  std::string kept;
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    if (sequence[i] == '$' && i + 1 < sequence.size() && sequence[i + 1] == '<') {
      const std::size_t close = sequence.find('>', i + 2);
      if (close != std::string::npos) {
        i = close;
        continue;
      }
    }
    kept += sequence[i];
  }
  return kept;
}

}  // namespace quillmar::linux_host
