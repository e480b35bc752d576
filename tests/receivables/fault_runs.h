// RELKARM3 run through its screens on a file system that fails or stops at
// one of its steps, and started again on the same folder afterwards (the
// next program finishes a change left unfinished).
#pragma once

#include <string>

#include "receivables/start.h"
#include "receivables/traits.h"
#include "tests/receivables/receivables_fixture.h"
#include "tests/support/faulty_filesystem.h"

namespace relk::test {

enum class Ending { kBackToRelk, kUnfinishedChange, kKilled, kWaiting };

// The keys typed into RELKARM3 on a file system that fails or stops at its
// step `at`, then keys enough to leave; how the run ended. steps, when
// given, receives the number of steps the file system counted.
inline Ending RunWithFault(Receivables& h, const std::string& keys, int at, Fault fault,
                           int* steps = nullptr) {
  FaultyFileSystem fs(h.dir.Path(), at, fault);
  Context ctx(h.con, h.printer, fs, h.clock, h.launcher, ReceivablesTraits());
  h.terminal.Type(keys + " " + kEsc + " " + kEsc + kEsc);
  Ending e = Ending::kWaiting;
  try {
    RunReceivables(ctx);
  } catch (const ProgramExit& x) {
    e = x.handedOverTo == "RELK" ? Ending::kBackToRelk : Ending::kUnfinishedChange;
  } catch (const Killed&) {
    e = Ending::kKilled;
  } catch (const ScriptExhausted&) {
  }
  if (steps) *steps = fs.Steps();
  return e;
}

// RELKARM3 started again on the folder, on a terminal of its own, until it
// waits for a key or ends.
inline void StartAgain(Receivables& h) {
  MemoryTerminal terminal;
  Console con(terminal);
  FileSystem fs(h.dir.Path());
  Context next(con, h.printer, fs, h.clock, h.launcher, ReceivablesTraits());
  try {
    RunReceivables(next);
  } catch (const ScriptExhausted&) {
  } catch (const ProgramExit&) {
  }
}

}  // namespace relk::test
