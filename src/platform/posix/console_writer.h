// The console text bound for standard output, gathered into few writes.
#pragma once

#include <optional>
#include <string_view>

#include "platform/gathered_output.h"
#include "platform/posix/terminal_glyphs.h"

namespace quillmar::posix {

// The bytes to a descriptor: as they are, or each as its glyph.
struct DescriptorSink {
  int fd;
  std::optional<GlyphTable> glyphs;
  void operator()(std::string_view bytes) const;
};

class ConsoleWriter : public GatheredOutput<DescriptorSink> {
 public:
  explicit ConsoleWriter(int fd) : GatheredOutput(DescriptorSink{fd, {}}) {}

  // For a terminal that gets the console text as a stream: from now on every
  // byte but carriage return, line feed and the bell goes out as its glyph
  // (`utf8`: the terminal takes UTF-8), so that no byte of a name or a path
  // acts on the terminal as a control code.
  void show_glyphs(bool utf8) { sink().glyphs.emplace(utf8); }
};

}  // namespace quillmar::posix
