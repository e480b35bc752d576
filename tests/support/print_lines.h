// Expected printer output written out in tests: a line of items at their
// print columns, and lines joined with CR LF.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace relk::test {

// One printed line: each text starts exactly at its column (blank-padded).
inline std::string Cols(std::initializer_list<std::pair<int, std::string_view>> items) {
  std::string line;
  for (auto [col, text] : items) {
    EXPECT_LE(line.size(), static_cast<size_t>(col - 1)) << "overlap at column " << col;
    line.resize(static_cast<size_t>(col - 1), ' ');
    line += text;
  }
  return line;
}

// Lines, each followed by CR LF.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace relk::test
