// The menu line "Void Last Billing", offered while nothing has been posted,
// entered or changed since the last billing: the billing named, a question,
// and the files as they were before it, in one commit.
#pragma once

#include "common/context.h"

namespace relk {

// Is the void offered now? (The menu shows its line only then.)
bool VoidOffered(Context& ctx);

void VoidBilling(Context& ctx);

}  // namespace relk
