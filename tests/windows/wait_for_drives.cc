// Waits, for ten seconds at most, until the Wine prefix's services have made
// its drives known (C:, the prefix's own, and Z:, the root of the build
// machine's file system): a program started before that finds no drive at
// all. Ends with 0 once they are there, else 1.
#include <windows.h>

int main() {
  constexpr DWORD wanted = (1u << ('C' - 'A')) | (1u << ('Z' - 'A'));
  for (int tries = 0; tries < 100; ++tries) {
    if ((::GetLogicalDrives() & wanted) == wanted) return 0;
    ::Sleep(100);
  }
  return 1;
}
