/*
 * Type adds keys at the back of the script and ReadKey takes them from the front, throwing when
 * none are left, where a real terminal would wait.
 */
#include "tests/doubles/memory_terminal.h"

namespace relk {

void MemoryTerminal::Present(const Frame& frame) {
  ++presents_;
  shown_ = frame.cells;
}

std::string MemoryTerminal::ShownRow(int row) const {
  std::string out;
  // Screen rows count from 1, the grid from 0.
  for (const Cell& cell : shown_[static_cast<size_t>(row - 1)])
    out.push_back(static_cast<char>(cell.ch));
  return out;
}

Key MemoryTerminal::ReadKey() {
  if (script_.empty()) throw ScriptExhausted();
  Key k = script_.front();
  script_.pop_front();
  ++keysRead_;
  return k;
}

void MemoryTerminal::Type(std::string_view text) {
  for (char c : text) script_.push_back(Key(1, c));
}

}  // namespace relk
