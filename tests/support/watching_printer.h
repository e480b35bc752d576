// A printer that notes what the terminal showed when the first bytes of a
// report reached it: the screen a user sees while a slow printer works.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/printer.h"
#include "tests/doubles/doubles.h"
#include "tests/doubles/memory_terminal.h"

namespace relk::test {

struct WatchingPrinter : MemoryPrinter {
  explicit WatchingPrinter(const MemoryTerminal& t) : terminal(t) {}
  bool Write(std::string_view bytes) override {
    if (!shownAtFirstWrite) shownAtFirstWrite = terminal.ShownRow(row);
    return MemoryPrinter::Write(bytes);
  }
  const MemoryTerminal& terminal;
  int row = 7;  // the row of the progress message
  std::optional<std::string> shownAtFirstWrite;
};

}  // namespace relk::test
