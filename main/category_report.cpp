/*
 * Lists the transaction categories between two chosen numbers on the printer or the screen. The
 * file check and the questions come first, and a refusal at one of them ends the run before the
 * writer exists. Each listed record then goes through three steps: BeginItem breaks the page and
 * prints the header when due, CategoryLines prints the item, and EndItem adds its lines to the
 * count on which the next break depends.
 */
#include "main/category_report.h"

#include <algorithm>

#include "common/codec.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "common/transcat_file.h"
#include "main/print_ranges.h"

namespace relk {
namespace {

constexpr std::string_view kPause = "Key to CONTINUE ...";
constexpr std::string_view kTitle = "TRANSACTION CATEGORIES REPORT";

// The printer branch puts out seven lines (blank, title, date, two blanks, columns, blank), the
// number given as printerHeaderLines below; the two must change together.
void Header(ReportWriter& out, const Context& ctx, const ReportContext& rc, int page) {
  const SystemSettings& s = ctx.settings;
  auto dateLine = [&](int pageColumn, std::string_view word) {
    out.Tab(5).Put(rc.today).Centre(s.companyName);
    out.Tab(pageColumn).Put(word).Put(FormatMask(page, "##")).EndLine();
  };
  auto columns = [&] {
    out.Put(" CAT    TITLE/" + s.idTitle + " ID").Tab(38).Put("SC TAB");
    out.Tab(47).Put("FACTOR USED     QUANT    TOTAL").EndLine();
  };
  if (out.ToPrinter()) {
    out.EndLine();
    out.Centre(kTitle).EndLine();
    dateLine(65, "Page ");
    out.BlankLines(2);
    columns();
    out.EndLine();
    return;
  }
  out.UseHeading();
  out.Centre(kTitle).EndLine();
  dateLine(63, "Screen ");
  columns();
  out.EndLine();
  out.UseText();
}

// The category line and, for automatic billing, the billing line; returns
// the number of lines.
int CategoryLines(ReportWriter& out, int number, const TransCatRecord& c) {
  out.Put(FormatMask(number, "####")).Put(" ").Put(PadTo(c.TITLE, 30));
  out.Tab(38).Put(FormatMask(c.SummaryNumber(), "##")).Put(" ");
  // The three letters stand in columns 41 to 43, under the TAB of the heading: two digits from
  // column 38, a blank, then the letters.
  out.Put(c.TAXABLE).Put(c.AUTOBILL).Put(c.IsBilled() ? "Y" : "N").Put(" ");
  out.Put(FormatMask(c.FACTOR, "#####.##")).Put(" ");
  out.Put(FormatMask(c.USED, "####")).Put(" ");
  out.Put(FormatMask(c.QUANTITY, "######.##")).Put(" ");
  out.Put(FormatMask(c.TOTAL, "######.##")).EndLine();
  if (c.AUTOBILL != "Y") return 1;
  out.Tab(6).Put(PadTo(c.BILLTO, 12)).Tab(20).Put("BILLING DAY: ");
  out.Put(FormatMask(c.BillingDay(), "##")).EndLine();
  return 2;
}

}  // namespace

void TransactionCategoryReport(Context& ctx, ReportContext& rc) {
  const std::string fullName = ctx.settings.DataFile(kTransCatFileName);
  if (!ctx.fs.Exists(fullName)) {
    ctx.con.TextMode();
    const std::string msg = "A Transaction Category File Was Not Found ... Key to CONTINUE";
    ctx.con.Locate(7, CentreColumn(msg));
    ctx.con.ShowCursor(true);
    Bell(ctx);
    ctx.con.Print(msg);
    WaitKey(ctx);
    return;
  }
  std::optional<Destination> dest = ChooseDestination(ctx);
  if (!dest) return;
  std::optional<std::pair<int, int>> range = CategoryRangeScreen(ctx, rc);
  if (!range) return;
  ctx.con.TextMode();
  if (*dest == Destination::kPrinter && !AlignPaper(ctx, "PRINTING TRANSACTION CATEGORIES")) {
    return;
  }

  ReportWriter out(ctx, *dest);
  // A printed item without a billing line counts 2, so 7 + 26 * 2 = 59 passes the limit of 58 and
  // the 27th such item starts a new page.
  ReportPage page(out,
                  PageRules{
                      .screenHeaderLines = 5,
                      .printerHeaderLines = 7,
                      .breakBeforeItem = true,
                      .screenLimit = 23,
                      .printerLimit = 58,
                      .formFeedEndsLine = true,
                      .pauseText = std::string(kPause),
                      .escapeAtPauseAbandons = true,
                  },
                  [&](int n) { Header(out, ctx, rc, n); });
  TransCatFile file(ctx.fs, fullName);
  for (int r = range->first; r <= std::min(range->second, rc.categoryCount); ++r) {
    // With a category count of 0, a range edited on the screen comes back as 0 to 0, so number 0
    // has to be skipped.
    if (r < 1) continue;
    std::optional<TransCatRecord> c = file.Read(r);
    if (!c || c->IsPlaceholder()) continue;
    // False means Escape at the pause between two screens; the closing pause is then left out as
    // well.
    if (!page.BeginItem()) return;
    int lines = CategoryLines(out, r, *c);
    if (out.ToPrinter()) out.EndLine();
    // The category line counts 1 on the screen and 2 (with its blank line)
    // on the printer; the billing line counts 1 more.
    page.EndItem((out.ToPrinter() ? 2 : 1) + (lines - 1));
  }
  // The ending comes even when nothing was listed.
  if (out.ToPrinter()) {
    // The feed has to go out before ShowPrinterFailure, which ends the print run.
    out.FormFeed(true);
    ShowPrinterFailure(ctx, out);
  } else {
    out.Pause(kPause);
  }
}

}  // namespace relk
