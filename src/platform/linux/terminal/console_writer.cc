#include "platform/linux/terminal/console_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/linux/interrupted.h"

namespace quillmar::linux_host {

// A reader that never drains the pipe must not keep a terminated run from
// ending, which write_all sees to.
void DescriptorSink::operator()(std::string_view bytes) const {
  if (fd < 0) return;
  if (!glyphs) {
    write_all(fd, bytes);
    return;
  }
  // The glyphs go out a piece at a time, with no memory taken.
  std::array<char, 1024> piece{};
  std::size_t fill = 0;
  for (const char& c : bytes) {
    const std::string_view shown = c == '\r' || c == '\n' || c == '\a'
                                       ? std::string_view(&c, 1)
                                       : glyphs->glyph(static_cast<unsigned char>(c));
    if (fill + shown.size() > piece.size()) {
      write_all(fd, std::string_view(piece.data(), fill));
      fill = 0;
    }
    std::copy(shown.begin(), shown.end(), piece.begin() + static_cast<std::ptrdiff_t>(fill));
    fill += shown.size();
  }
  write_all(fd, std::string_view(piece.data(), fill));
}

}  // namespace quillmar::linux_host
