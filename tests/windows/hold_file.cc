// Holds a file from a second process, as the board would:
//
//   hold_file open FILE   opens FILE sharing nothing with others
//   hold_file share FILE  opens FILE sharing reading and writing
//
// Writes "held" to standard output once it holds the file, then keeps it
// until its standard input ends.
#include <windows.h>

#include <string_view>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const bool share = std::wstring_view(argv[1]) == L"share";
  const DWORD sharing = share ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
  const HANDLE file = ::CreateFileW(argv[2], GENERIC_READ | GENERIC_WRITE, sharing, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD count = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), "held", 4, &count, nullptr);
  char c = 0;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), &c, 1, &count, nullptr) && count > 0) {
  }
  ::CloseHandle(file);
  return 0;
}
