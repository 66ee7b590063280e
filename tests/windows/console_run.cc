// quillmar.exe on this process's console, whose window the operator
// scrolled back to the history, ending in the key wait after a failure:
//
//   console_run REPORT
//
// The run must draw at the cursor, in a window brought there, and leave the
// history above it alone; its key wait must outlast Shift, Ctrl, Alt,
// Alt-Tab, Caps Lock and keys let go, and end on a key. Exits with 0 when
// all holds, 77 when this console cannot be scrolled back, else 1; the
// reasons go to the file REPORT, since the console is the run's.
#include <windows.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr SHORT buffer_rows = 300;
constexpr SHORT cursor_row = 200;
constexpr SHORT scrolled_back_top = 10;
constexpr DWORD missing_directory_status = 76;

std::vector<std::string> failures;

void fail(const std::string& why) { failures.push_back(why); }

std::wstring history_line(int row) { return L"HISTORY " + std::to_wstring(row); }

std::wstring row_text(HANDLE output, SHORT row, SHORT columns) {
  std::wstring text(static_cast<std::size_t>(columns), L' ');
  DWORD read = 0;
  ::ReadConsoleOutputCharacterW(output, text.data(), static_cast<DWORD>(columns), COORD{0, row},
                                &read);
  text.resize(read);
  return text.substr(0, text.find_last_not_of(L' ') + 1);
}

// The row that reads `text` at its start; none before the bound.
std::optional<SHORT> row_reading(HANDLE output, SHORT columns, const std::wstring& text) {
  for (int tries = 0; tries < 1200; ++tries) {
    for (SHORT row = 0; row < buffer_rows; ++row) {
      if (row_text(output, row, columns).starts_with(text)) return row;
    }
    ::Sleep(100);
  }
  return std::nullopt;
}

void type(HANDLE input, WORD key, wchar_t character, bool down, DWORD held = 0) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = key;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  record.Event.KeyEvent.dwControlKeyState = held;
  DWORD written = 0;
  ::WriteConsoleInputW(input, &record, 1, &written);
}

// What DOS's keyboard read never returns.
void type_no_key(HANDLE input) {
  type(input, VK_SHIFT, 0, true, SHIFT_PRESSED);
  type(input, VK_SHIFT, 0, false);
  type(input, VK_CONTROL, 0, true, LEFT_CTRL_PRESSED);
  type(input, VK_CONTROL, 0, false);
  type(input, VK_MENU, 0, true, LEFT_ALT_PRESSED);
  type(input, VK_TAB, L'\t', true, LEFT_ALT_PRESSED);
  type(input, VK_TAB, L'\t', false, LEFT_ALT_PRESSED);
  type(input, VK_MENU, 0, false);
  type(input, VK_CAPITAL, 0, true);
  type(input, VK_CAPITAL, 0, false);
  type(input, 'X', L'x', false);
}

std::wstring beside_this_program(const std::wstring& file_name) {
  std::wstring self(MAX_PATH, L'\0');
  self.resize(::GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
  return self.substr(0, self.find_last_of(L'\\') + 1) + file_name;
}

HANDLE open_console(const wchar_t* name) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherited, OPEN_EXISTING, 0, nullptr);
}

// A buffer of history, its window scrolled back to the history and the
// cursor below it; false when the console keeps no such buffer.
bool scroll_back(HANDLE output, SHORT& columns, SHORT& rows) {
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (!::GetConsoleScreenBufferInfo(output, &buffer)) return false;
  columns = static_cast<SHORT>(buffer.srWindow.Right - buffer.srWindow.Left + 1);
  rows = static_cast<SHORT>(buffer.srWindow.Bottom - buffer.srWindow.Top + 1);
  if (!::SetConsoleScreenBufferSize(output, COORD{columns, buffer_rows})) return false;
  DWORD written = 0;
  ::FillConsoleOutputCharacterW(output, L' ', static_cast<DWORD>(columns * buffer_rows),
                                COORD{0, 0}, &written);
  for (SHORT row = 0; row < cursor_row; ++row) {
    const std::wstring line = history_line(row);
    ::WriteConsoleOutputCharacterW(output, line.data(), static_cast<DWORD>(line.size()),
                                   COORD{0, row}, &written);
  }
  ::SetConsoleCursorPosition(output, COORD{0, cursor_row});
  const SMALL_RECT back{0, scrolled_back_top, static_cast<SHORT>(columns - 1),
                        static_cast<SHORT>(scrolled_back_top + rows - 1)};
  if (!::SetConsoleWindowInfo(output, TRUE, &back)) return false;
  return ::GetConsoleScreenBufferInfo(output, &buffer) &&
         buffer.srWindow.Top == scrolled_back_top && buffer.dwCursorPosition.Y == cursor_row;
}

void check_the_screen(HANDLE output, SHORT columns, SHORT rows, SHORT prompt) {
  // The window that shows the cursor has it on its last row.
  const SHORT top = static_cast<SHORT>(cursor_row - rows + 1);
  for (SHORT row = 0; row < top; ++row) {
    if (row_text(output, row, columns) != history_line(row)) {
      fail("the history's row " + std::to_string(row) + " was drawn over");
      break;
    }
  }
  if (prompt < top || prompt > cursor_row) {
    fail("the prompt is on row " + std::to_string(prompt) + ", not at the cursor");
  }
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  ::GetConsoleScreenBufferInfo(output, &buffer);
  if (buffer.srWindow.Top > prompt || buffer.srWindow.Bottom < prompt) {
    fail("the window shows rows " + std::to_string(buffer.srWindow.Top) + " to " +
         std::to_string(buffer.srWindow.Bottom) + ", not the prompt on row " +
         std::to_string(prompt));
  }
}

void check_the_key_wait(HANDLE input, HANDLE process) {
  // The wait empties the type-ahead after its pause: what is typed for some
  // seconds reaches it after that.
  for (int i = 0; i < 30; ++i) {
    type_no_key(input);
    ::Sleep(100);
  }
  if (::WaitForSingleObject(process, 0) != WAIT_TIMEOUT) {
    fail("the key wait ended on a key that DOS never returns");
    return;
  }
  for (int i = 0; i < 300 && ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT; ++i) {
    type(input, 'X', L'x', true);
    type(input, 'X', L'x', false);
    ::Sleep(200);
  }
  DWORD status = 0;
  if (::WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(process, 1);
    fail("a key did not end the key wait");
  } else if (::GetExitCodeProcess(process, &status) && status != missing_directory_status) {
    fail("the run ended with " + std::to_string(status));
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  std::ofstream report(argv[1]);
  const HANDLE output = open_console(L"CONOUT$");
  const HANDLE input = open_console(L"CONIN$");
  SHORT columns = 0;
  SHORT rows = 0;
  if (!scroll_back(output, columns, rows)) {
    report << "this console cannot be scrolled back\n";
    return 77;
  }
  // A directory that does not exist: the run ends in the key wait.
  std::wstring missing(MAX_PATH, L'\0');
  missing.resize(::GetTempPathW(MAX_PATH, missing.data()));
  missing += L"QWNONE\\NOSUCH\\";
  std::wstring command = L"\"" + beside_this_program(L"" QUILLMAR_PROGRAM) + L"\" " + missing;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
    report << "the program did not start\n";
    return 1;
  }
  if (const auto prompt = row_reading(output, columns, L"Hit any key to return to system")) {
    check_the_screen(output, columns, rows, *prompt);
    check_the_key_wait(input, process.hProcess);
  } else {
    fail("no key wait");
    ::TerminateProcess(process.hProcess, 1);
  }
  for (const std::string& why : failures) report << why << "\n";
  return failures.empty() ? 0 : 1;
}
