// The transaction screen: entering transactions one after another into a
// transaction file, and changing, deleting or reversing one chosen by its
// record number. The screen gathers the answers; the accounting model makes
// the records and the files take them.
#pragma once

#include "common/context.h"

namespace relk {

// Option "1 - Enter Transactions"; returns to the receivables menu.
void EnterTransactions(Context& ctx);
// Option "2 - Change, Delete or Reverse Transactions".
void ChangeTransactions(Context& ctx);

}  // namespace relk
