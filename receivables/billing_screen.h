// Option "4 - Billing and Statements": the billing date, the period's
// transaction file, the billing's name and whether statements print; then
// the plan (the customers billed, the totals, every automatic charge and
// every automatic category not charged, with its reason) and the billing in
// one commit, the statements to the printer stream after it.
#pragma once

#include <string>

#include "common/context.h"

namespace relk {

void BillAndPrintStatements(Context& ctx);

// Today as a stored date (YYMMDD), from the clock.
std::string TodayStored(const Context& ctx);

}  // namespace relk
