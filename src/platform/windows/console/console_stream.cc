/*
 * Writes gathered console text to a Windows handle, holding it back from construction on.
 */
#include "platform/windows/console/console_stream.h"

#include <windows.h>

namespace quillmar::windows {

ConsoleStream::ConsoleStream()
    : GatheredOutput(StandardOutputSink{::GetStdHandle(STD_OUTPUT_HANDLE)}) {
  hold();
}

void StandardOutputSink::operator()(std::string_view bytes) const {
  if (output == nullptr || output == INVALID_HANDLE_VALUE) return;
  // WriteFile may take only part, so the rest is offered again until an error or no progress.
  while (!bytes.empty()) {
    DWORD put = 0;
    if (!::WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) ||
        put == 0) {
      return;
    }
    bytes.remove_prefix(put);
  }
}

}  // namespace quillmar::windows
