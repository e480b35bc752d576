// The screens of report 2's sorted copy: the replacement question, the
// choice of up to five sort fields and the progress display while the sort
// (sort_order.h) works.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/context.h"
#include "main/sort_order.h"

namespace relk {

// The label of sort field n (1..12) on the parameter screen, with the
// capitalised ID title in the first.
std::string SortFieldLabel(const Context& ctx, int n);

// "SORT PARAMETER SELECTION" and its confirmation. nullopt on Escape at a
// field prompt.
std::optional<SortParameters> AskSortParameters(Context& ctx);

// Report 2's sorted copy of the transaction file of n records: asks before
// an existing .SRT is replaced, reads the records, asks for the sort fields,
// sorts, and writes the .SRT once (unsorted when the operator leaves the
// field screen).
// Returns the .SRT name to list, or nullopt when the run is abandoned
// (Escape, or a file that cannot be read or written, after a message).
std::optional<std::string> MakeSortedCopy(Context& ctx, const std::string& transactionName, int n);

}  // namespace relk
