// Option "8 - Opening Balances": for customers whose amounts are all 0, the
// past-due amount, balance, year-to-date amount and last payment typed in
// one after another, saved together in one commit, and the control list
// with its total sent to the printer stream.
#pragma once

#include "common/context.h"

namespace relk {

void OpeningBalances(Context& ctx);

}  // namespace relk
