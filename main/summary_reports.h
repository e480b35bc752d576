// Reports 5, 6 and 8: one printed page of totals by summary category, from
// a billing summary file, from RELK.SUM, or from SUMMARY.CAT as loaded by
// the reports menu.
#pragma once

#include "common/context.h"
#include "main/report_output.h"

namespace relk {

enum class SummaryReportKind { kBillingSummary, kYearToDate, kSummaryCategories };

void SummaryReport(Context& ctx, ReportContext& rc, SummaryReportKind kind);

}  // namespace relk
