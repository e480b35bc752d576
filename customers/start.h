// RELKCUS3, customer maintenance: its start, the check of CUSTOMER.MAS, its
// menu and the hand-back to RELK.
#pragma once

#include "common/context.h"

namespace relk {

// The whole program: start-up, the customer maintenance menu, the hand-back.
void RunCustomerMaint(Context& ctx);

// What the start finds wrong with CUSTOMER.MAS is said once: a file that
// cannot be worked on, or one out of ID order (with the offer to put it in
// order) or holding records with one key.
void CheckCustomerFileAtStart(Context& ctx);

// The menu; returns when the operator leaves with 0, Enter or Escape.
void CustomerMaintenanceMenu(Context& ctx);

// Starts RELK (one disk prompt and one retry). Does not return.
[[noreturn]] void LeaveCustomerMaint(Context& ctx);

}  // namespace relk
