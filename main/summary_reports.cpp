#include "main/summary_reports.h"

#include "common/billing_files.h"
#include "common/numbers.h"
#include "common/picker.h"
#include "common/screen.h"

namespace relk {
namespace {

constexpr std::string_view kAmountMask = "#######.##";

// One section: its heading, a line per category from first to last, and,
// for more than one category, the dashes and the section total.
void Section(ReportWriter& out, const ReportContext& rc, std::string_view heading, int first,
             int last, std::string_view totalLabel) {
  out.Tab(10).Put(heading).EndLine();
  double sum = 0;
  for (int i = first; i <= last; ++i) {
    const double total = rc.totals[static_cast<size_t>(i - 1)];
    out.Tab(20)
        .Put(FormatMask(i, "##"))
        .Put(". ")
        .Put(rc.summaryTitles[static_cast<size_t>(i - 1)]);
    out.Tab(50).Put(FormatMask(total, kAmountMask)).EndLine();
    sum += total;
  }
  if (totalLabel.empty()) return;
  out.Tab(50).Put("----------").EndLine();
  out.Tab(20).Put(totalLabel).Tab(50).Put(FormatMask(sum, kAmountMask)).EndLine();
}

// A summary file that cannot be read: a message, a key, back to the menu.
void CannotRead(Context& ctx, const std::string& message) {
  ctx.con.TextMode();
  Bell(ctx);
  ctx.con.PrintAt(7, 15, message);
  WaitKey(ctx);
}

}  // namespace

void SummaryReport(Context& ctx, ReportContext& rc, SummaryReportKind kind) {
  const bool categories = kind == SummaryReportKind::kSummaryCategories;
  std::string fullName;
  std::string title;
  if (kind == SummaryReportKind::kBillingSummary) {
    std::optional<PickResult> picked = PickDataFile(ctx, picks::BillingSummary());
    if (!picked) return;
    fullName = picked->fullName;
    title = "BILLING SUMMARY FOR " + fullName;
    // Reading opens the file for fixed-record access, which would create a
    // file that went away after it was picked: report it instead.
    if (!ctx.fs.Exists(fullName)) {
      CannotRead(ctx, ctx.traits.pickerNotFound);
      return;
    }
  } else if (kind == SummaryReportKind::kYearToDate) {
    fullName = ctx.settings.DataFile(kYearToDateFileName);
    title = "YEAR TO DATE SUMMARY";
  } else {
    title = "SUMMARY CATEGORIES REPORT";
  }

  if (categories) {
    rc.totals = rc.summaryAmounts;
  } else {
    // A missing RELK.SUM is created empty; a short file gives zeros.
    std::optional<BillingSummaryRecord> r = ReadBillingSummary(ctx.fs, fullName);
    if (!r) {
      CannotRead(ctx, "Cannot Read " + fullName + " ...  Key to CONTINUE ...");
      return;
    }
    rc.totals = r->totals;
  }

  ctx.con.TextMode();
  if (!AlignPaper(ctx, categories ? std::string("PRINTING SUMMARY CATEGORIES REPORT")
                                  : "PRINTING " + fullName)) {
    return;
  }

  ReportWriter out(ctx, Destination::kPrinter);
  out.EndLine();
  out.Centre(title).EndLine();
  out.Centre(ctx.settings.companyName).EndLine();
  out.Centre(rc.today).EndLine();
  out.BlankLines(2);
  Section(out, rc, categories ? "INCOME CATEGORIES:" : "INCOME:", 1, 6, "TOTAL INCOME:");
  out.BlankLines(2);
  Section(out, rc, categories ? "CHARGE CATEGORIES:" : "CHARGES:", 7, 22, "TOTAL CHARGES:");
  out.BlankLines(2);
  Section(out, rc, categories ? "CREDIT CATEGORY:" : "CREDITS:", 23, 23, "");
  out.FormFeed(true);
  ShowPrinterFailure(ctx, out);
}

}  // namespace relk
