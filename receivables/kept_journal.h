// The posting journals of a transaction file, kept as they print. Each
// posting of option 3 adds its journal (the same bytes it sends to the
// printer stream, whether the operator prints it or not) to NAME.PJN beside
// the transaction file NAME.TRN, so that a journal lost at the printer can
// be printed again byte for byte once the file is posted. The transaction
// file and its postings stay the record of what was posted; NAME.PJN is only
// a copy for the printer. Plain functions; no screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"

namespace relk {

// The full DOS name of the kept journals of a transaction file (its name
// with the extension PJN); "" for a transaction file that is itself named
// .PJN, whose journals are not kept.
std::string KeptJournalName(std::string_view transactionFile);

// Print lines as the printer stream receives them: CR LF after each line,
// a form feed at the end.
std::string PrintStreamOf(const std::vector<std::string>& lines);

struct [[nodiscard]] KeptJournals {
  bool ok = false;
  std::string error;  // NAME.PJN is there but cannot be read
  std::string bytes;  // every journal kept, in posting order ("" when none)
};
KeptJournals ReadKeptJournals(const FileSystem& fs, std::string_view transactionFile);

// Adds one posting's journal after those kept, replacing NAME.PJN whole (a
// failed write leaves the file as it was); false when it could not be
// written or read first.
[[nodiscard]] bool KeepJournal(FileSystem& fs, std::string_view transactionFile,
                               std::string_view journal);

}  // namespace relk
