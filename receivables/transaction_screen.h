// The transaction screen: entering transactions one after another into a
// transaction file, and changing, deleting or reversing one chosen by its
// record number. The screen gathers the answers; the accounting model makes
// the records and the files take them.
#pragma once

#include <string>

#include "common/context.h"

namespace relk {

// What the entry keeps from one transaction to the next while the program
// runs (the receivables menu holds it).
struct EntryMemory {
  // YYMMDD of the transaction saved last, offered as the date of the next;
  // "" before the first (today is offered).
  std::string lastDate;
};

// Option "1 - Enter Transactions"; returns to the receivables menu.
void EnterTransactions(Context& ctx, EntryMemory& memory);
// Option "2 - Change, Delete or Reverse Transactions".
void ChangeTransactions(Context& ctx);

}  // namespace relk
