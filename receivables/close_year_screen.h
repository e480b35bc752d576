// Option "7 - Close the Year": the year-to-date summary kept for the closed
// year and cleared, every customer's YTD listed and cleared, the category
// totals cleared when asked; one commit, the list to the printer stream
// after it.
#pragma once

#include <string_view>

#include "common/context.h"
#include "receivables/billing_history.h"

namespace relk {

void CloseTheYear(Context& ctx);

// Before a posting or a billing dated yymmdd: when the date falls in a year
// after the last billing's and that year is not closed, "The Year <yy> Is
// Not Closed (Menu Option 7). Go On (Y or N): " at (row, col), Enter = N;
// the row is cleared after the answer. true: go on (no question, or "Y");
// false after "N" or Escape.
bool GoOnWithYearOpen(Context& ctx, const BillingHistory& history, std::string_view yymmdd, int row,
                      int col);

}  // namespace relk
