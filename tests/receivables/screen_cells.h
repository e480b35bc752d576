// What a receivables screen shows, as the flow tests compare it: the free
// positions of a field and the rows of text below the title.
#pragma once

#include <string>
#include <vector>

#include "common/codec.h"
#include "tests/receivables/receivables_fixture.h"

namespace relk::test {

// The free positions of a field, as the screen shows them before a key.
inline std::string Free(int n) {
  return std::string(static_cast<size_t>(n), static_cast<char>(176));
}

// Rows 3 to 25 as text, blanks at the ends removed, empty rows left out.
inline std::vector<std::string> RowsBelowTheTitle(const Receivables& h) {
  std::vector<std::string> rows;
  for (int r = 3; r <= 25; ++r) {
    std::string t = TrimBlanks(h.Row(r));
    if (!t.empty()) rows.push_back(t);
  }
  return rows;
}

}  // namespace relk::test
