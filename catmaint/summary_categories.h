// The summary categories screen: all 23 summary categories of SUMMARY.CAT,
// renamed and corrected line by line and written back whole when the
// operator is done.
#pragma once

#include "catmaint/state.h"
#include "common/context.h"

namespace relk {

// Option "1 - Summary Category Maintenance"; returns to the category
// maintenance menu.
void SummaryCategories(Context& ctx, CatMaintState& st);

}  // namespace relk
