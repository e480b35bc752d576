// The reports menu (main menu option 4).
#pragma once

#include "common/context.h"
#include "main/report_output.h"

namespace relk {

// Gathers what every report shares: the summary category titles and totals
// (kept as they are when SUMMARY.CAT is missing), today's date, the record
// counts of TRANS.CAT and CUSTOMER.MAS (each created empty when missing) and
// the first and last customer ID.
ReportContext BuildReportContext(Context& ctx);

// Loads the titles and totals of SUMMARY.CAT into the context; a missing
// file leaves them as they were.
void LoadSummaryTitles(Context& ctx, ReportContext& rc);

// Runs the reports menu until it is left. Returns true when the main menu
// must be drawn again (the reports menu was shown), false when there was
// nothing to show and the main menu just asks again.
bool ReportsMenu(Context& ctx);

}  // namespace relk
