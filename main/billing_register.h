// Report 4: a billing register file printed line by line under a header,
// closed by the totals of its four amount columns.
#pragma once

#include "common/context.h"
#include "main/report_output.h"

namespace relk {

void BillingRegisterReport(Context& ctx, ReportContext& rc);

}  // namespace relk
