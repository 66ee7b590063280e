#include "platform/posix/terminal_sequences.h"

#include <utility>

// The low-level terminfo interface only; its header defines macros with
// common names, so nothing else is included after it.
#include <term.h>

namespace quillmar::posix {
namespace {

// The capability, padding dropped, or `fallback` when the entry lacks it.
std::string capability(const char* name, const std::string& fallback) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return fallback;
  return without_padding(value);
}

std::string formatted(const std::string& sequence, int first, int second) {
  const char* text = tiparm(sequence.c_str(), first, second);
  return text == nullptr ? std::string() : std::string(text);
}

constexpr const char* ansi_region = "\x1b[%i%p1%d;%p2%dr";

int recorded_number(const char* name) {
  const int value = tigetnum(name);
  return value > 0 ? value : 0;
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
  return {.address_cursor = "\x1b[%i%p1%d;%p2%dH",
          .scroll_region = ansi_region,
          .scroll_text_up = "\n",
          .hide_cursor = "\x1b[?25l",
          .show_cursor = "\x1b[?25h",
          .cursor_report = "\x1b[6n",
          .reset_region = "\x1b[r"};
}

TerminalEntry terminal_entry(int fd) {
  const TerminalSequences ansi = ansi_sequences();
  int status = 0;
  // A null type is TERM's; with a status to report to, an unknown type is
  // not fatal. Success is 0 (curses' OK, whose header is not wanted here).
  if (setupterm(nullptr, fd, &status) != 0) return {.sequences = ansi};
  TerminalSequences sequences{.address_cursor = capability("cup", ""),
                              .scroll_region = capability("csr", ansi.scroll_region),
                              .scroll_text_up = capability("ind", ansi.scroll_text_up),
                              .hide_cursor = capability("civis", ansi.hide_cursor),
                              .show_cursor = capability("cnorm", ansi.show_cursor),
                              .cursor_report = capability("u7", ansi.cursor_report),
                              .reset_region = {},
                              .addresses_cursor = true};
  sequences.addresses_cursor = !sequences.address_cursor.empty();
  if (sequences.scroll_region == ansi_region) sequences.reset_region = ansi.reset_region;
  return {.sequences = std::move(sequences),
          .height = recorded_number("lines"),
          .width = recorded_number("cols")};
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

}  // namespace quillmar::posix
