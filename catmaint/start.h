// RELKTCM3, category maintenance: its start, its two menus and the hand-back
// to RELK.
#pragma once

#include "catmaint/state.h"
#include "common/context.h"

namespace relk {

// The whole program: start-up, the category maintenance menu, and the exit
// that reorders TRANS.CAT after a deletion and hands back to RELK.
void RunCatMaint(Context& ctx);

// The category maintenance menu; returns when the operator leaves with 0,
// Enter or Escape.
void CategoryMaintenanceMenu(Context& ctx, CatMaintState& st);
// The transaction category menu; returns to the category maintenance menu.
void TransactionCategoryMenu(Context& ctx, CatMaintState& st);
// Reorders TRANS.CAT when a category was deleted, then starts RELK (one disk
// prompt and one retry). Does not return.
[[noreturn]] void LeaveCatMaint(Context& ctx, CatMaintState& st);

}  // namespace relk
