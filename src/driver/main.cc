// Quillmar: turns a board's USER.LST into the text listing USERLIST.TXT.
#include "driver/memory_reserve.h"
#include "driver/run.h"
#include "platform/terminable_dos.h"
#if defined(_WIN32)
#include "platform/windows/console/console_termination.h"
#include "platform/windows/windows_dos.h"
#else
#include "platform/linux/linux_dos.h"
#include "platform/linux/process_state.h"
#endif

#if defined(_WIN32)
int main() {
  quillmar::windows::WindowsDos host;
  quillmar::windows::ConsoleTermination termination;
  // Declared last, so it is destroyed first, while the host and termination it was built on still
  // exist.
  quillmar::TerminableDos dos(host, termination);
  return quillmar::run(dos);
}
#else
int main(int argc, char** argv) {
  // Comes before the host is built, so an allocation that fails in there already finds the
  // handler.
  const bool can_raise_failures = quillmar::set_memory_reserve_aside();
  quillmar::linux_host::LinuxDos host(argc, argv);
  // Without the reserve a throw cannot be relied on, so termination handling and the normal run
  // are skipped.
  if (!can_raise_failures) {
    host.draw_no_screen();
    return quillmar::run_without_memory(host);
  }
  quillmar::linux_host::SignalTermination termination;
  quillmar::TerminableDos dos(host, termination);
  return quillmar::run(dos);
}
#endif
