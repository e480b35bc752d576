/*
 * Runs the reports menu: it gathers one ReportContext on entry, warns about files too large to
 * number, then draws the menu, asks for an option and runs the chosen report until "0" or Escape.
 * The reports of one visit get the same context by reference, so what one changes there the next
 * one sees. The loop does not gather the counts and customer ID bounds again between reports. The
 * summary table comes from the run's state on entry and goes back to it when the menu is left.
 */
#include "main/reports_menu.h"

#include <algorithm>
#include <string>

#include "common/customer_file.h"
#include "common/editor.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "common/summary_file.h"
#include "common/transcat_file.h"
#include "main/billing_register.h"
#include "main/category_report.h"
#include "main/master_listing.h"
#include "main/summary_reports.h"
#include "main/transaction_report.h"

namespace relk {
namespace {

constexpr size_t kIdWidth = 12;

// The menu box is sized by the longest option as first written; that text
// is measured, never shown.
constexpr std::string_view kSizingText = "1 - Transactions AS Entered";
constexpr int kBoxTop = 6;
constexpr int kBoxBottom = 18;
constexpr int kPromptRow = 19;

// Centres the box on the measured text: 27 characters halve to 13.5, which rounds to the even 14,
// so the box starts at column 24 and DrawMenu ends it at 24 + 27 + 3 = 54. AskOption places its
// prompt from the same left edge.
int BoxLeft() {
  return 38 - static_cast<int>(RoundHalfEven(static_cast<double>(kSizingText.size()) / 2));
}

void DrawMenu(Context& ctx) {
  const int left = BoxLeft();
  const int right = left + static_cast<int>(kSizingText.size()) + 3;
  StartScreen(ctx, ctx.colours.box);
  DrawBlockBox(ctx, kBoxTop, kBoxBottom, left, right);
  UseHeading(ctx);
  const std::string title = "REPORTS MENU";
  PrintCentred(ctx, 5, title);
  const std::string options[] = {
      "0 - Exit To Main Menu",    "1 - Transactions As Entered",
      "2 - Transactions Sorted",  "3 - " + ctx.settings.idTitleCapitalised + " Master List",
      "4 - Billing Register",     "5 - Billing Summary",
      "6 - Year To Date Summary", "7 - Transaction Categories",
      "8 - Summary Categories",
  };
  int row = 8;
  // The nine options take rows 8 to 16 of a box that ends at row 18. A further option also needs a
  // higher upper bound in AskOption and a case in RunReport.
  for (const std::string& option : options) ctx.con.PrintAt(row++, left + 2, option);
}

// The option typed at "Report Option: "; asks again on the same row until
// the answer lies between "0" and "8". "0" also for Escape.
std::string AskOption(Context& ctx) {
  for (;;) {
    UseHeading(ctx);
    ctx.con.Locate(kPromptRow, BoxLeft() + 6);
    ctx.con.ShowCursor(true);
    ctx.con.Print("Report Option: ");
    std::string answer = EditTextAtCursor(ctx, 1, "0");
    if (ctx.escape) return "0";
    // This compares text, not numbers: "10" would also lie between "0" and "8", so the test relies
    // on the one-character field. An empty answer sorts before "0" and is asked again.
    if (answer >= "0" && answer <= "8") return answer;
  }
}

void RunReport(Context& ctx, ReportContext& rc, char option) {
  switch (option) {
    case '1':
      TransactionReport(ctx, rc, TransactionReportKind::kAsEntered);
      break;
    case '2':
      TransactionReport(ctx, rc, TransactionReportKind::kSorted);
      break;
    case '3':
      MasterListing(ctx, rc);
      break;
    case '4':
      BillingRegisterReport(ctx, rc);
      break;
    case '5':
      SummaryReport(ctx, rc, SummaryReportKind::kBillingSummary);
      break;
    case '6':
      SummaryReport(ctx, rc, SummaryReportKind::kYearToDate);
      break;
    case '7':
      TransactionCategoryReport(ctx, rc);
      break;
    case '8':
      SummaryReport(ctx, rc, SummaryReportKind::kSummaryCategories);
      break;
    default:
      break;
  }
}

// The ID of a customer record: its first 12 bytes.
std::string CustomerId(CustomerFile& file, int n) {
  auto rec = file.Records().Read(n);
  return rec ? rec->substr(0, kIdWidth) : std::string();
}

// A file whose records cannot all be numbered: said before the menu opens,
// so that its reports are not taken for empty ones.
void ShowTooLarge(Context& ctx, const std::string& fullName) {
  const std::string line = "File " + fullName + " Too Large (over 32767 records)!";
  UseHeading(ctx);
  ctx.con.TextMode();
  Bell(ctx);
  const int col = std::max(1, CentreColumn(line));
  ctx.con.PrintAt(7, col, line);
  ctx.con.PrintAt(8, col, "Key to CONTINUE ...");
  WaitKey(ctx);
}

}  // namespace

void LoadSummaryTitles(Context& ctx, ReportContext& rc) {
  const std::string name = ctx.settings.DataFile(kSummaryFileName);
  bool exists = false;
  SummaryTable table = LoadSummaryTable(ctx.fs, name, &exists);
  if (!exists) return;
  for (size_t i = 0; i < table.size(); ++i) {
    rc.summaryTitles[i] = table[i].SUMNAME;
    rc.summaryAmounts[i] = table[i].SUMAMOUNT;
  }
}

ReportContext BuildReportContext(Context& ctx) {
  return BuildReportContext(ctx, RelkState{});
}

ReportContext BuildReportContext(Context& ctx, const RelkState& kept) {
  ReportContext rc;
  rc.summaryTitles = kept.summaryTitles;
  rc.summaryAmounts = kept.summaryAmounts;
  // Must come after the two copies above: it overwrites them only when the summary file exists,
  // otherwise the kept table stands.
  LoadSummaryTitles(ctx, rc);
  rc.today = TodayText(ctx.clock.Today(), ctx.settings.dateFormat);

  TransCatFile categories(ctx.fs, ctx.settings.DataFile(kTransCatFileName));
  CountResult c = categories.CountCreating();
  rc.categoryCount = c.ok() ? c.count : 0;
  if (c.state == FileState::kTooLarge) rc.tooLarge.push_back(categories.Records().Name());

  CustomerFile customers(ctx.fs, ctx.settings.DataFile(kCustomerFileName));
  CountResult m = customers.CountCreating();
  rc.customerCount = m.ok() ? m.count : 0;
  if (m.state == FileState::kTooLarge) rc.tooLarge.push_back(customers.Records().Name());

  // A count that failed or went over the limit is 0 here as well, so it gets the same wide ID
  // bounds as an empty customer file.
  if (rc.customerCount > 0) {
    rc.firstId = PadTo(CustomerId(customers, 1), kIdWidth);
    rc.lastId = PadTo(CustomerId(customers, rc.customerCount), kIdWidth);
  } else {
    // No customer yet: the ID bounds cover every ID there can be, from
    // blanks up to the highest character code (shown as blanks).
    rc.firstId = std::string(kIdWidth, ' ');
    rc.lastId = std::string(kIdWidth, static_cast<char>(255));
  }
  return rc;
}

bool ReportsMenu(Context& ctx, RelkState& state) {
  ReportContext rc = BuildReportContext(ctx, state);
  for (const std::string& name : rc.tooLarge) ShowTooLarge(ctx, name);
  for (;;) {
    DrawMenu(ctx);
    std::string option = AskOption(ctx);
    if (option == "0") {
      // Saved only on leaving, so the state keeps its earlier table while reports run.
      state.summaryTitles = rc.summaryTitles;
      state.summaryAmounts = rc.summaryAmounts;
      return true;
    }
    RunReport(ctx, rc, option[0]);
  }
}

bool ReportsMenu(Context& ctx) {
  // This state ends with the call, so the table read here is not carried to a later entry.
  RelkState state;
  return ReportsMenu(ctx, state);
}

}  // namespace relk
