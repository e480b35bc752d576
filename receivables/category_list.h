// The list of the live transaction categories, opened with "?" at
// "Transaction Category (0 = None): ": number, title, factor and summary
// category, to choose one from.
#pragma once

#include <string>
#include <vector>

#include "common/context.h"
#include "receivables/screen_support.h"

namespace relk {

// The numbers of the live categories (neither placeholders nor deleted),
// ascending.
std::vector<int> LiveCategories(const EntryTables& tables);

// A category's line in the list: number, title, factor, summary number and
// name.
std::string CategoryLine(const EntryTables& tables, int n);

// The list; the category chosen with Enter, 0 after Escape. The category
// current is highlighted first when it is live.
int ChooseCategory(Context& ctx, const EntryTables& tables, int current);

}  // namespace relk
