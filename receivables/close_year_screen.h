// Option "7 - Close the Year": the year-to-date summary kept for the closed
// year and cleared, every customer's YTD listed and cleared, the category
// totals cleared when asked; one commit, the list to the printer stream
// after it.
#pragma once

#include "common/context.h"

namespace relk {

void CloseTheYear(Context& ctx);

}  // namespace relk
