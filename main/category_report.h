// Report 7: the transaction categories between two category numbers, one
// line each, with a billing line for every category billed automatically.
#pragma once

#include "common/context.h"
#include "main/report_output.h"

namespace relk {

void TransactionCategoryReport(Context& ctx, ReportContext& rc);

}  // namespace relk
