// Creating TRANS.CAT, or extending it, with a block of placeholder
// categories (title "*") in one step.
#pragma once

#include "common/context.h"

namespace relk {

// Option "4 - Add/Create TC Block"; returns to the transaction category
// menu.
void CreateCategoryBlock(Context& ctx);

}  // namespace relk
