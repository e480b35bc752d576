// Option 3 of the customers menu: the look-up list of the common layer
// (common/customer_list.h), from which Enter opens a customer in change.
#pragma once

#include "common/context.h"
#include "common/customer_list.h"

namespace relk {

// Option 3: the list; Enter opens the customer in change, and the list
// comes back after it; Escape returns to the menu.
void LookUpCustomers(Context& ctx);

}  // namespace relk
