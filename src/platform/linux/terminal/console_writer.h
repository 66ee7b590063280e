// The console text bound for standard output, gathered into few writes.
#pragma once

#include <optional>
#include <string_view>

#include "platform/host/gathered_output.h"
#include "platform/linux/terminal/terminal_glyphs.h"

namespace quillmar::linux_host {

// The bytes to a descriptor, none for -1: as they are, or each as its glyph.
struct DescriptorSink {
  int fd;
  std::optional<GlyphTable> glyphs;
  void operator()(std::string_view bytes) const;
};

class ConsoleWriter : public GatheredOutput<DescriptorSink> {
 public:
  // Held from the start (GatheredOutput::hold) until its owner knows the
  // descriptor is none of the run's files.
  explicit ConsoleWriter(int fd) : GatheredOutput(DescriptorSink{fd, {}}) { hold(); }

  // For a terminal that gets the console text as a stream: from now on every
  // byte but carriage return, line feed and the bell goes out as its glyph
  // (`utf8`: the terminal takes UTF-8), so that no byte of a name or a path
  // acts on the terminal as a control code.
  void show_glyphs(bool utf8) { sink().glyphs.emplace(utf8); }

  // From now on the console text goes to `fd`, or nowhere for -1; what was
  // gathered for the descriptor before is dropped.
  void send_to(int fd) {
    discard();
    sink().fd = fd;
  }
};

}  // namespace quillmar::linux_host
