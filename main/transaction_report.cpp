/*
 * Runs a transaction listing from the choice of file to the printed totals. TransactionReport
 * collects the choices in turn, and leaving one of them ends the run; ListTransactions then reads
 * the records in one piece, filters them, prints them through ReportPage and adds them into
 * rc.totals. SummaryPage prints from those totals and from rc.summaryTitles, so the titles have to
 * be loaded before the listing and the listing has to reach its end before the summary.
 */
#include "main/transaction_report.h"

#include <numeric>

#include "common/codec.h"
#include "common/numbers.h"
#include "common/picker.h"
#include "common/screen.h"
#include "common/summary_file.h"
#include "common/transaction_file.h"
#include "main/reports_menu.h"
#include "main/transaction_sort.h"

namespace relk {
namespace {

constexpr size_t kRecord = kTransactionRecordLength;
// Category numbers count from 1, while rc.totals counts from 0, so category 21 is kept at index
// 20.
constexpr int kSalesTaxCategory = 21;
constexpr int kServiceChargeCategory = 22;
// Divides income from charges both in the sign shown by Lines and in the groups of SummaryPage.
// The income group there ends at a literal 6, which has to move with this value.
constexpr int kFirstChargeCategory = 7;

// Three lines a transaction; a new screen after six, a new page after 17.
const PageRules kPageRules{
    .screenHeaderLines = 6,
    .printerHeaderLines = 6,
    .breakBeforeItem = false,
    .screenLimit = 22,
    .printerLimit = 56,
    .formFeedEndsLine = false,
    .pauseText = "Key to Continue ...",
    .escapeAtPauseAbandons = true,
};

void ColumnHeader(ReportWriter& out, const Context& ctx) {
  // The fixed text takes 15 columns, so a title cut to 8 ends at column 23, short of the tab at
  // 27.
  out.Put("REC   DATE   S ").Put(ctx.settings.idTitle.substr(0, 8));
  out.Tab(27)
      .Put("SC/TC")
      .Tab(36)
      .Put("DESCRIPTION/COMMENT")
      .Tab(67)
      .Put("QTY")
      .Tab(73)
      .Put("AMT/TAX");
  out.EndLine();
}

void Header(ReportWriter& out, const Context& ctx, const ReportContext& rc,
            const std::string& title, int page) {
  const std::string& company = ctx.settings.companyName;
  out.UseHeading();
  if (out.ToPrinter()) {
    // Two blank lines, the title, the date line, a blank line and the column line make the six
    // printerHeaderLines of kPageRules. A line added here has to be counted there, or the page
    // breaks come too late.
    out.BlankLines(2);
    out.Centre(title).EndLine();
    out.Tab(5).Put(rc.today).Centre(company).Tab(65).Put("Page " + FormatMask(page, "##"));
    out.EndLine();
    out.BlankLines(1);
    ColumnHeader(out, ctx);
  } else {
    out.Centre(title).EndLine();
    out.Tab(5).Put(rc.today).Centre(company).Tab(63).Put("Screen " + FormatMask(page, "###"));
    out.EndLine();
    out.BlankLines(1);
    ColumnHeader(out, ctx);
    out.BlankLines(1);
  }
  out.UseText();
}

bool Listed(const TransactionRecord& t, const PrintRanges& r) {
  // Category 0 passes whatever the range: with a range of 5 to 9, categories 0 and 5 are listed
  // and 4 is not.
  const bool category =
      t.TRANSCAT == 0 || (t.TRANSCAT >= r.startCategory && t.TRANSCAT <= r.endCategory);
  return category && t.TRANSID >= r.startRecord && t.TRANSID <= r.endRecord &&
         IdInRange(t.TID, r.startId, r.endId) && t.SUMMARYNO >= r.startSummary &&
         t.SUMMARYNO <= r.endSummary;
}

void Lines(ReportWriter& out, const TransactionRecord& t, char dateFormat) {
  // Income (summary categories below 7) is shown with its sign reversed.
  const double shown = t.SUMMARYNO < kFirstChargeCategory ? -t.TOTAL : t.TOTAL;
  out.Put(FormatMask(t.TRANSID, "###")).Put(" ").Put(DateText(t.TDATE, dateFormat)).Put(" ");
  out.Put(std::string(1, StatusLetter(t))).Put(" ").Put(PadTo(t.TID, 12)).Put(" ");
  out.Put(FormatMask(t.SUMMARYNO, "##")).Tab(33).Put(t.DESCR);
  out.Tab(64).Put(FormatMask(t.QUANTITY, "####.##")).Tab(72).Put(FormatMask(shown, "#####.##"));
  out.EndLine();
  // With the blank line that follows, a transaction takes three lines, which is the number given
  // to EndItem.
  out.Tab(27).Put(FormatMask(t.TRANSCAT, "####")).Tab(33).Put(t.COMMENT);
  out.Tab(72).Put(FormatMask(RoundToCents(t.SALESTAX), "#####.##"));
  out.EndLine();
  out.EndLine();
}

// Both bounds count from 1 and are included: 1 and 6 add the elements at index 0 to 5.
double Sum(const std::array<double, kSummaryCount>& totals, int first, int last) {
  return std::accumulate(totals.begin() + (first - 1), totals.begin() + last, 0.0);
}

void SummaryPage(ReportWriter& out, const ReportContext& rc) {
  const std::string_view mask = "######.##";
  auto amount = [&](std::string_view label, double value) {
    out.Tab(25).Put(label).Tab(50).Put(FormatMask(value, mask)).EndLine();
  };
  // Categories with a zero total get no line, but the heading, the rule and the group total are
  // printed even when all of them are zero.
  auto group = [&](std::string_view heading, std::string_view total, int first, int last) {
    out.Tab(20).Put(heading).EndLine();
    for (int i = first; i <= last; ++i)
      if (rc.totals[static_cast<size_t>(i - 1)] != 0)
        amount(rc.summaryTitles[static_cast<size_t>(i - 1)], rc.totals[static_cast<size_t>(i - 1)]);
    out.Tab(50).Put("---------").EndLine();
    amount(total, Sum(rc.totals, first, last));
  };
  out.BlankLines(3);
  out.Centre("TRANSACTION REPORT SUMMARY").EndLine();
  out.BlankLines(1);
  group("INCOME:", "TOTAL INCOME:", 1, 6);
  out.BlankLines(2);
  group("CHARGES:", "TOTAL CHARGES:", kFirstChargeCategory, 20);
  out.BlankLines(2);
  // Categories 21 and 22 lie outside both groups, so neither group total includes them.
  amount("SERVICE CHARGES APPLIED:", rc.totals[kServiceChargeCategory - 1]);
  out.BlankLines(2);
  amount("TOTAL SALES TAX:", rc.totals[kSalesTaxCategory - 1]);
}

}  // namespace

bool ListTransactions(Context& ctx, ReportContext& rc, ReportWriter& out,
                      const std::string& fileName, int n, const PrintRanges& ranges) {
  // Cleared before the test of n, so an empty file leaves zeros and not the totals of an earlier
  // run.
  rc.totals.fill(0);
  if (n < 1) return true;
  std::optional<std::string> records = ReadTransactionRecords(ctx.fs, fileName, n);
  if (!records) {
    // The file went away after it was chosen.
    ctx.con.Cls();
    Bell(ctx);
    ctx.con.PrintAt(7, 15, ctx.traits.pickerNotFound);
    WaitKey(ctx);
    return false;
  }

  const std::string title = fileName + " TRANSACTION REPORT";
  ReportPage page(out, kPageRules, [&](int number) { Header(out, ctx, rc, title, number); });
  const char dateFormat = ctx.settings.dateFormat;
  // The division drops a remainder shorter than one record, so each substr below yields a full
  // record.
  const size_t count = records->size() / kRecord;
  for (size_t r = 0; r < count; ++r) {
    const TransactionRecord t =
        DecodeTransaction(std::string_view(*records).substr(r * kRecord, kRecord));
    if (!Listed(t, ranges)) continue;
    // Escape at a pause ends the run here; rc.totals then covers just the records added so far,
    // and no summary is printed.
    if (!page.BeginItem()) return false;
    Lines(out, t, dateFormat);
    // Deleted transactions, and those whose flag holds neither "0" nor
    // "1", are listed but not totalled.
    if (t.DELETED == "1") {
      // The range is tested on the rounded number before it becomes an index: 6.5 rounds to 6 and
      // goes to index 5, while 0.5 rounds to 0 and is added to no category.
      const double number = RoundHalfEven(t.SUMMARYNO);
      if (number >= 1 && number <= kSummaryCount)
        rc.totals[static_cast<size_t>(number) - 1] += t.TOTAL;
      // The tax is added to slot 21 even when the summary number was out of range.
      rc.totals[kSalesTaxCategory - 1] += t.SALESTAX;
    }
    if (!page.EndItem(3)) return false;
  }

  if (page.Line() > 0) {
    if (out.ToPrinter()) {
      out.FormFeed();
    } else if (!out.Pause(kPageRules.pauseText)) {
      return false;
    }
  }
  // A screen run gets no summary page, though its totals are still in rc.totals on return.
  if (out.ToPrinter() && Sum(rc.totals, 1, kServiceChargeCategory) != 0) SummaryPage(out, rc);
  if (out.ToPrinter() && page.OutputSeen()) out.FormFeed();
  return true;
}

void TransactionReport(Context& ctx, ReportContext& rc, TransactionReportKind kind) {
  std::optional<PickResult> pick = PickDataFile(ctx, picks::TransactionReport());
  if (!pick) return;
  std::string fileName = pick->fullName;
  const int n = pick->count;
  // From here the sorted copy's name replaces the chosen one in the printing message and the page
  // titles. The record count remains that of the chosen file.
  if (kind == TransactionReportKind::kSorted) {
    std::optional<std::string> sorted = MakeSortedCopy(ctx, fileName, n);
    if (!sorted) return;
    fileName = *sorted;
  }
  LoadSummaryTitles(ctx, rc);
  std::optional<PrintRanges> ranges = TransactionRangeScreen(ctx, rc, n);
  if (!ranges) return;
  std::optional<Destination> dest = ChooseDestination(ctx);
  if (!dest) return;
  if (*dest == Destination::kPrinter && !AlignPaper(ctx, "Printing " + fileName)) return;
  ReportWriter out(ctx, *dest);
  // The result is not needed, since a finished and an abandoned run both go on to the printer
  // check and back to the menu.
  ListTransactions(ctx, rc, out, fileName, n, *ranges);
  ShowPrinterFailure(ctx, out);
}

}  // namespace relk
