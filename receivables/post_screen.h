// Option "3 - Post Transactions": the unposted transactions of a file, what
// is refused and why, the questions to answer, the totals, the posting
// journal to the printer stream and the posting in one commit.
#pragma once

#include "common/context.h"

namespace relk {

void PostTransactions(Context& ctx);

}  // namespace relk
