// Option "8 - Opening Balances": for customers whose amounts are all 0, the
// past-due amount, balance, year-to-date amount and last payment typed in
// one after another, saved together in one commit, and the control list
// with its total sent to the printer stream.
#pragma once

#include <string>
#include <vector>

#include "common/context.h"
#include "receivables/opening_balances.h"

namespace relk {

void OpeningBalances(Context& ctx);

// The entries saved in one commit and the control list printed (a save
// stopped part way ends the program).
void SaveAndListOpeningBalances(Context& ctx, const std::vector<OpeningBalance>& entries,
                                const std::vector<std::string>& names);

}  // namespace relk
