// The menu line "Export a Journal": the posted history of a period written
// as NAME.JOURNAL in the data folder, a plain-text accounting journal
// (receivables/journal_export.h) for hledger or ledger.
#pragma once

#include "common/context.h"

namespace relk {

void ExportJournal(Context& ctx);

}  // namespace relk
