// The manual page's source, read as the tests that hold it to the program
// read it: by sections, one source line at a time.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quillmar::test {

inline std::string file_text(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The source lines of one section of the built page, from its .SH line to
// the next.
inline std::vector<std::string> manual_page_section(const std::string& name) {
  const std::vector<std::string> page = lines_of(file_text(QUILLMAR_MANUAL_PAGE));
  std::vector<std::string> body;
  bool inside = false;
  for (const std::string& line : page) {
    if (line.starts_with(".SH ")) {
      inside = line == ".SH " + name;
      continue;
    }
    if (inside) body.push_back(line);
  }
  EXPECT_FALSE(body.empty()) << "no section " << name;
  return body;
}

}  // namespace quillmar::test
