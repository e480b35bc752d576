// Reports 1 and 2: the transactions of one transaction file (as entered, or
// from its sorted copy), two lines each, filtered by the print ranges, with
// the totals by summary category on a printed summary page.
#pragma once

#include <string>
#include <string_view>

#include "common/context.h"
#include "main/print_ranges.h"
#include "main/report_output.h"

namespace relk {

enum class TransactionReportKind { kAsEntered, kSorted };

// The whole run from the reports menu: file, (sort,) ranges, destination,
// listing. Returns to the menu.
void TransactionReport(Context& ctx, ReportContext& rc, TransactionReportKind kind);

// Lists records 1 to n of the file (its full name heads the pages) to the
// writer's destination and fills rc.totals. false when the run was
// abandoned (Escape at a screen pause, or a file that can no longer be
// read, after a message).
bool ListTransactions(Context& ctx, ReportContext& rc, ReportWriter& out,
                      const std::string& fileName, int n, const PrintRanges& ranges);

}  // namespace relk
