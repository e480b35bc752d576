// Deleting transaction categories: a category without active data is
// marked "D" in place, so that numbers stay stable while the program runs;
// leaving the program rebuilds TRANS.CAT without the marked records.
#pragma once

#include "catmaint/state.h"
#include "common/context.h"

namespace relk {

// Option "3 - Delete Transaction Category"; returns to the transaction
// category menu.
void DeleteCategories(Context& ctx, CatMaintState& st);

// Rebuilds TRANS.CAT without its "D" records: the live records are written
// to TRANS.### (synced), which then takes the place of TRANS.CAT in one
// atomic rename. When anything fails TRANS.CAT stays as it was.
void ReorderCategories(Context& ctx);

}  // namespace relk
