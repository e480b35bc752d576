// The reports menu (main menu option 4).
#pragma once

#include "common/context.h"
#include "main/report_output.h"
#include "main/state.h"

namespace relk {

// Gathers what every report shares: the summary category titles and totals
// (kept as they are when SUMMARY.CAT is missing), today's date, the record
// counts of TRANS.CAT and CUSTOMER.MAS (each created empty when missing) and
// the first and last customer ID. A file of more than 32 767 records counts
// 0 and is named in tooLarge.
ReportContext BuildReportContext(Context& ctx);
// The same, starting from the summary table the run kept.
ReportContext BuildReportContext(Context& ctx, const RelkState& kept);

// Loads the titles and totals of SUMMARY.CAT into the context; a missing
// file leaves them as they were.
void LoadSummaryTitles(Context& ctx, ReportContext& rc);

// Runs the reports menu until it is left. Returns true when the main menu
// must be drawn again (the reports menu was shown), false when there was
// nothing to show and the main menu just asks again. The summary table read
// is kept in the run's state for the next entry.
bool ReportsMenu(Context& ctx, RelkState& state);
// The same as on the first entry of a run.
bool ReportsMenu(Context& ctx);

}  // namespace relk
