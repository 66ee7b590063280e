// The command tail taken from a Windows command line as the operator typed it.
#include "platform/windows/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmar::test {
namespace {

struct Line {
  std::wstring typed;
  std::wstring tail;
};

TEST(CommandLine, TailIsWhatFollowsTheNameWithoutItsQuotes) {
  const Line lines[] = {
      {L"quillmar.exe", L""},
      {L"quillmar.exe C:\\BBS\\", L" C:\\BBS\\"},
      {L"\"C:\\Program Files\\quillmar.exe\" C:\\BBS\\", L" C:\\BBS\\"},
      {L"\"C:\\Tools\\quill mar.exe\"C:\\BBS\\", L"C:\\BBS\\"},
      {L"\"quillmar.exe", L""},
      // The backslash before a closing quote is a separator.
      {L"quillmar.exe \"C:\\My BBS\\\"", L" C:\\My BBS\\"},
      {L"quillmar.exe C:\\\"My BBS\"\\", L" C:\\My BBS\\"},
      {L"quillmar.exe \"C:\\My BBS\"\\", L" C:\\My BBS\\"},
      {L"quillmar.exe C:\\BBS\\\\", L" C:\\BBS\\\\"},
      {L"quillmar.exe c:\\bbs\\\"", L" c:\\bbs\\"},
      // Spaces and tabs stay as typed, inside the quotes and outside.
      {L"quillmar.exe \"C:\\BBS\\ \"", L" C:\\BBS\\ "},
      {L"quillmar.exe \"C:\\My BBS\\\" ", L" C:\\My BBS\\ "},
      {L"quillmar.exe   C:\\A  B\\", L"   C:\\A  B\\"},
      {L"quillmar.exe\tC:\\BBS\\", L"\tC:\\BBS\\"},
      {L"quillmar.exe \"\"", L" "},
  };
  for (const Line& line : lines) {
    EXPECT_EQ(windows::command_tail_of(line.typed), line.tail) << line.typed;
  }
}

}  // namespace
}  // namespace quillmar::test
