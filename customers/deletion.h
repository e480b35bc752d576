// Deleting a customer: only one with no amounts on file and no plans
// (PLANS.DAT).
#pragma once

#include "common/context.h"

namespace relk {

// Option 4: asks for an ID, shows the customer and asks to confirm; the
// file is rewritten whole without the record. Returns to the menu on Escape
// or an empty ID.
void DeleteCustomers(Context& ctx);

}  // namespace relk
