// Report 3: the customer master listing, one block per customer between
// two IDs.
#pragma once

#include <array>
#include <string>

#include "common/context.h"
#include "common/customer_file.h"
#include "main/report_output.h"

namespace relk {

// The seven lines of a customer's address block after compaction: 1 to 5
// go in the name/address column, 6 on the contact line, 7 stays empty.
using AddressBlock = std::array<std::string, 7>;
AddressBlock BuildAddressBlock(const CustomerRecord& c);

void MasterListing(Context& ctx, ReportContext& rc);

}  // namespace relk
