// Adding and changing customers on the customer screen.
#pragma once

#include <string>

#include "common/context.h"
#include "common/record_file.h"

namespace relk {

// Option 1: new customers one after another, each put in its place in ID
// order; returns to the menu on Escape or an empty ID.
void AddCustomers(Context& ctx);
// Option 2: a customer chosen by ID or from the look-up list, changed in
// place; returns to the menu on Escape.
void ChangeCustomers(Context& ctx);
// The change screen for record n of CUSTOMER.MAS, whose stored bytes are
// given; returns when the record is written or the changes are dropped.
void ChangeCustomer(Context& ctx, int n, const std::string& stored);

}  // namespace relk
