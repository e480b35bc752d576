/*
 * Plays queued keys back first in, first out.
 */
#include "platform/memory_terminal.h"

namespace relk {

Key MemoryTerminal::ReadKey() {
  // Throws instead of waiting, leaving keysRead_ unchanged.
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
