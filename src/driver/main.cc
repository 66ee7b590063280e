// Quillmar: turns a board's USER.LST into the text listing USERLIST.TXT.
#include "driver/run.h"
#include "platform/posix/posix_dos.h"

int main(int argc, char** argv) {
  quillmar::PosixDos dos(argc, argv);
  return quillmar::run(dos);
}
