// Quillmar: turns a board's USER.LST into the text listing USERLIST.TXT.
#include "driver/run.h"
#include "platform/posix/posix_dos.h"
#include "platform/posix/process_state.h"
#include "platform/terminable_dos.h"

int main(int argc, char** argv) {
  quillmar::PosixDos host(argc, argv);
  quillmar::posix::SignalTermination termination;
  quillmar::TerminableDos dos(host, termination);
  return quillmar::run(dos);
}
