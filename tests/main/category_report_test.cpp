/*
 * Runs the transaction category report on a scripted terminal and compares the printer's bytes or
 * the screen's cells with what is expected. A test stores its categories, queues its keys and then
 * calls the report, which reads them as it asks. When the report wants a key and the script is
 * empty, ScriptExhausted is thrown; tests use this to stop at a pause and look at the screen as it
 * stands there. The last two tests put a failing printer into a second Context on the same console
 * and files.
 */
#include <gtest/gtest.h>

#include "common/screen.h"
#include "common/transcat_file.h"
#include "main/category_report.h"
#include "main/traits.h"
#include "tests/support/harness.h"
#include "tests/support/print_lines.h"

namespace relk {
namespace {

using test::Cols;
using test::Harness;
using test::Lines;

// A category without a billing line, which takes two printed lines: its own and a blank one. Use
// count, quantity and total stay at the record's defaults, which print as 0, 0.00 and 0.00.
TransCatRecord Category(std::string title) {
  TransCatRecord c;
  c.TITLE = std::move(title);
  c.FACTOR = 1;
  c.TAXABLE = "N";
  c.AUTOBILL = "N";
  c.SUMNO = "7";
  c.ACTIVE = "A";
  c.BILLED = "1";
  return c;
}

struct CatReport : Harness {
  CatReport() : Harness(RelkTraits()) {
    SystemRecord r = test::SampleSystemRecord();
    r.DATAPATH = "DATA\\";
    UseSettings(r);
    rc.today = "12/24/89";
  }
  // A category's number is its place in the file, counted from 1, and categoryCount has to agree
  // with the number of records. An empty list still writes a file, which the report treats
  // differently from a missing one. Call this before the report.
  void Store(const std::vector<TransCatRecord>& cs) {
    std::string bytes;
    for (const TransCatRecord& c : cs) bytes += EncodeTransCat(c);
    dir.Write("DATA/TRANS.CAT", bytes);
    rc.categoryCount = static_cast<int>(cs.size());
  }
  // The title repeats the category's number, so a find for both together shows that the numbering
  // is right.
  std::vector<TransCatRecord> Numbered(int n) {
    std::vector<TransCatRecord> cs;
    for (int i = 1; i <= n; ++i) cs.push_back(Category("CAT " + std::to_string(i)));
    return cs;
  }
  ReportContext rc;
};

const std::string kColumnHeader = Cols(
    {{1, " CAT    TITLE/CUSTOMER ID"}, {38, "SC TAB"}, {47, "FACTOR USED     QUANT    TOTAL"}});

// Seven lines in all, blank ones included; the page length count further down relies on that.
std::string PrinterHeader(int page) {
  return Lines({"", Cols({{26, "TRANSACTION CATEGORIES REPORT"}}),
                Cols({{5, "12/24/89"}, {30, "Harbor Supply Company"}, {65, "Page  "}}) +
                    std::to_string(page),
                "", "", kColumnHeader, ""});
}

TEST(CategoryReport, PrinterBytesOfAwkwardCategories) {
  CatReport h;
  TransCatRecord a = Category("Consulting");
  a.FACTOR = 75;
  a.TAXABLE = "Y";
  // The three spellings "2  ", " 7 " and "22" show that the number is trimmed and then set right
  // in two columns.
  a.SUMNO = "2  ";
  a.USED = 12;
  a.QUANTITY = 12;
  a.TOTAL = 900;
  // Prints nothing but keeps its number, so the listing goes from 1 to 3.
  TransCatRecord placeholder = TransCatRecord::Placeholder();
  TransCatRecord b = Category("Monthly Service");
  b.TAXABLE = "Y";
  b.AUTOBILL = "Y";
  b.BILLTO = "A100";
  b.SUMNO = " 7 ";
  // The last of the three Y/N letters is Y for "0" here, while "1" and a blank both give N.
  b.BILLED = "0";
  b.AUTODATE = 31;  // shown as day 1
  b.USED = 3;
  b.QUANTITY = 1;
  b.TOTAL = -45.5;
  TransCatRecord c = Category("Late Fee");
  c.AUTOBILL = "Y";
  c.BILLTO = "B200";
  c.SUMNO = "22";
  c.BILLED = " ";
  // Printed as day 0, unlike 31 and -1, which both come out as day 1.
  c.AUTODATE = 0;
  c.FACTOR = 1.5;
  c.QUANTITY = -1234567;  // too wide for its mask
  c.TOTAL = 0.004;
  TransCatRecord d = Category("Refund");
  d.AUTOBILL = "Y";
  d.AUTODATE = -1;
  d.BILLTO = "";
  h.Store({a, placeholder, b, c, d});
  h.terminal.Type("\r\rx");  // printer, range kept, paper aligned
  TransactionCategoryReport(h.ctx, h.rc);

  std::string expected = PrinterHeader(1);
  expected += Lines({
      Cols({{1, "   1 Consulting"}, {38, " 2 YNN    75.00   12     12.00    900.00"}}),
      "",
      Cols({{1, "   3 Monthly Service"}, {38, " 7 YYY     1.00    3      1.00    -45.50"}}),
      Cols({{6, "A100        "}, {20, "BILLING DAY:  1"}}),
      "",
      Cols({{1, "   4 Late Fee"}, {38, "22 NYN     1.50    0 %-1234567.00      0.00"}}),
      Cols({{6, "B200        "}, {20, "BILLING DAY:  0"}}),
      "",
      Cols({{1, "   5 Refund"}, {38, " 7 NYN     1.00    0      0.00      0.00"}}),
      Cols({{6, "            "}, {20, "BILLING DAY:  1"}}),
      "",
  });
  // The form feed closes the last page too, though it is far from full.
  expected += "\f\r\n";
  EXPECT_EQ(h.printer.Bytes(), expected);
  EXPECT_EQ(h.At(7, 24, 31), "PRINTING TRANSACTION CATEGORIES");
  EXPECT_TRUE(h.terminal.ScriptDone());
}

TEST(CategoryReport, RangeSkipsPlaceholders) {
  CatReport h;
  std::vector<TransCatRecord> cs = h.Numbered(6);
  cs[3].TITLE = "*";
  h.Store(cs);
  // Enter chooses the printer; 1 then 3 sets the first category, 2 then 5 the last; a bare Enter
  // accepts the range and x answers the paper pause.
  h.terminal.Type("\r1\r3\r2\r5\r\rx");
  TransactionCategoryReport(h.ctx, h.rc);
  const std::string& out = h.printer.Bytes();
  EXPECT_EQ(out.find("CAT 2"), std::string::npos);
  EXPECT_NE(out.find("   3 CAT 3"), std::string::npos);
  EXPECT_EQ(out.find("   4 "), std::string::npos);
  EXPECT_NE(out.find("   5 CAT 5"), std::string::npos);
  EXPECT_EQ(out.find("CAT 6"), std::string::npos);
}

TEST(CategoryReport, TwentySixCategoriesToAPrintedPage) {
  CatReport h;
  std::vector<TransCatRecord> cs = h.Numbered(27);
  cs[25].AUTOBILL = "Y";  // a billing line on the 26th makes no difference
  h.Store(cs);
  h.terminal.Type("\r\rx");
  TransactionCategoryReport(h.ctx, h.rc);
  const std::string& out = h.printer.Bytes();
  const size_t ff = out.find('\f');
  ASSERT_NE(ff, std::string::npos);
  const std::string page1 = out.substr(0, ff);
  EXPECT_NE(page1.find("  26 CAT 26"), std::string::npos);
  EXPECT_EQ(page1.find("CAT 27"), std::string::npos);
  // Seven header lines, two for each of 26 categories and one billing line: 60.
  EXPECT_EQ(std::count(page1.begin(), page1.end(), '\n'), 7 + 26 * 2 + 1);
  EXPECT_EQ(out.substr(ff, 3 + PrinterHeader(2).size()), "\f\r\n" + PrinterHeader(2));
  EXPECT_NE(out.find("  27 CAT 27", ff), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 3), "\f\r\n");
  EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 2);

  // With a billing line on an earlier category the page holds one less.
  CatReport g;
  cs = g.Numbered(27);
  // The 26th category fitted above with 7 + 25 * 2 = 57 lines before it. Two early billing lines
  // make that 59, and it moves to the next page.
  cs[0].AUTOBILL = "Y";
  cs[1].AUTOBILL = "Y";
  g.Store(cs);
  g.terminal.Type("\r\rx");
  TransactionCategoryReport(g.ctx, g.rc);
  const std::string& o = g.printer.Bytes();
  EXPECT_LT(o.find("  25 CAT 25"), o.find('\f'));
  EXPECT_GT(o.find("  26 CAT 26"), o.find('\f'));
}

TEST(CategoryReport, EighteenCategoriesToAScreen) {
  CatReport h;
  h.Store(h.Numbered(19));
  h.terminal.Type("S\r\r");
  // The script ends at the first page pause, so screen 1 is still there to be read.
  EXPECT_THROW(TransactionCategoryReport(h.ctx, h.rc), ScriptExhausted);
  EXPECT_EQ(h.At(1, 26, 29), "TRANSACTION CATEGORIES REPORT");
  EXPECT_EQ(h.Fg(1, 26), h.ctx.colours.heading);
  EXPECT_EQ(h.At(2, 63, 9), "Screen  1");
  EXPECT_EQ(h.Row(3), kColumnHeader + std::string(80 - kColumnHeader.size(), ' '));
  EXPECT_EQ(h.At(5, 1, 10), "   1 CAT 1");
  EXPECT_EQ(h.Fg(5, 1), h.ctx.colours.text);
  // Without blank lines between them, 18 categories from row 5 end at row 5 + 17 = 22.
  EXPECT_EQ(h.At(22, 1, 11), "  18 CAT 18");
  EXPECT_EQ(h.Row(23), std::string(80, ' '));
  EXPECT_EQ(h.At(25, 1, 19), "Key to CONTINUE ...");

  CatReport g;
  g.Store(g.Numbered(19));
  g.terminal.Type("S\r\rx");
  EXPECT_THROW(TransactionCategoryReport(g.ctx, g.rc), ScriptExhausted);  // closing pause
  EXPECT_EQ(g.At(2, 63, 9), "Screen  2");
  EXPECT_EQ(g.At(5, 1, 11), "  19 CAT 19");
  EXPECT_EQ(g.At(25, 1, 19), "Key to CONTINUE ...");

  CatReport e;
  e.Store(e.Numbered(19));
  e.terminal.Type("S\r\r");
  e.terminal.Press(keys::kEscape);  // Escape at a page pause ends the report
  TransactionCategoryReport(e.ctx, e.rc);
  EXPECT_TRUE(e.terminal.ScriptDone());
}

TEST(CategoryReport, NothingListedStillEnds) {
  CatReport h;
  // With nothing to list no header is printed, just the closing form feed.
  h.Store({});
  h.terminal.Type("\r\rx");
  TransactionCategoryReport(h.ctx, h.rc);
  EXPECT_EQ(h.printer.Bytes(), "\f\r\n");

  CatReport s;
  s.Store({});
  s.terminal.Type("S\r\r");
  EXPECT_THROW(TransactionCategoryReport(s.ctx, s.rc), ScriptExhausted);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(s.Row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(s.At(25, 1, 19), "Key to CONTINUE ...");

  // Only placeholders in the range.
  CatReport p;
  // Here the count is 2, not 0, yet the result must be the same as for an empty file.
  p.Store({TransCatRecord::Placeholder(), TransCatRecord::Placeholder()});
  p.terminal.Type("\r\rx");
  TransactionCategoryReport(p.ctx, p.rc);
  EXPECT_EQ(p.printer.Bytes(), "\f\r\n");
}

TEST(CategoryReport, MissingFileAndEscapes) {
  CatReport h;
  // Nothing was stored, so there is no file; x answers the message's pause.
  h.terminal.Type("x");
  TransactionCategoryReport(h.ctx, h.rc);
  const std::string msg = "A Transaction Category File Was Not Found ... Key to CONTINUE";
  EXPECT_EQ(h.At(7, 10, static_cast<int>(msg.size())), msg);
  EXPECT_EQ(h.terminal.Bells(), 1);
  EXPECT_TRUE(h.con.CursorVisible());
  EXPECT_TRUE(h.terminal.ScriptDone());

  // Escape at the first question, at the range and at the paper pause: in each case not even a
  // form feed may reach the printer.
  for (std::string_view keysBefore : {"", "\r", "\r\r"}) {
    CatReport g;
    g.Store(g.Numbered(2));
    g.terminal.Type(keysBefore);
    g.terminal.Press(keys::kEscape);
    TransactionCategoryReport(g.ctx, g.rc);
    EXPECT_EQ(g.printer.Bytes(), "") << keysBefore;
    EXPECT_TRUE(g.terminal.ScriptDone()) << keysBefore;
  }
}

}  // namespace
}  // namespace relk

namespace relk {
namespace {

struct RefusingPrinter : Printer {
  // EndRun succeeds here, so the refused Write alone has to bring up the message.
  bool Write(std::string_view) override { return false; }
  bool EndRun() override { return true; }
};

// A printer that refuses and says why, as a command that wrote a message.
struct ExplainingPrinter : Printer {
  std::string reason;
  bool Write(std::string_view) override { return false; }
  bool EndRun() override { return false; }
  std::string FailureReason() const override { return reason; }
};

TEST(CategoryReport, TheRefusingPrintersReasonStandsOnTheLineAfter) {
  for (const std::string reason : {"lp: The printer or class does not exist.", ""}) {
    SCOPED_TRACE(reason);
    CatReport h;
    h.Store(h.Numbered(3));
    ExplainingPrinter printer;
    printer.reason = reason;
    Context ctx(h.con, printer, h.fs, h.clock, h.launcher, RelkTraits());
    // The new Context does not take over the harness's settings; without this copy it would lack
    // the data path under which Store wrote the file.
    ctx.settings = h.ctx.settings;
    ctx.colours = h.ctx.colours;
    h.terminal.Type("\r\rx");  // the message waits for a key: the screen is read there
    EXPECT_THROW(TransactionCategoryReport(ctx, h.rc), ScriptExhausted);
    const std::string msg = "The printer did not take all the lines.  Key to CONTINUE ...";
    EXPECT_EQ(h.At(7, CentreColumn(msg), static_cast<int>(msg.size())), msg) << h.Dump();
    if (reason.empty()) {
      EXPECT_EQ(h.Row(8), std::string(80, ' ')) << h.Dump();
    } else {
      EXPECT_EQ(h.At(8, CentreColumn(reason), static_cast<int>(reason.size())), reason) << h.Dump();
    }
    // The key is awaited where the message ends.
    EXPECT_EQ(h.con.Row(), 7);
    // The message's 60 characters start at column 10, so the cursor waits at column 70, even after
    // a reason was written on row 8.
    EXPECT_EQ(h.con.Col(), CentreColumn(msg) + static_cast<int>(msg.size()));
  }
}

TEST(CategoryReport, APrinterThatRefusesIsReported) {
  CatReport h;
  h.Store(h.Numbered(3));
  RefusingPrinter printer;
  Context ctx(h.con, printer, h.fs, h.clock, h.launcher, RelkTraits());
  ctx.settings = h.ctx.settings;
  ctx.colours = h.ctx.colours;
  // The final k answers the message's pause, so the report returns instead of throwing.
  h.terminal.Type("\r\rxk");
  TransactionCategoryReport(ctx, h.rc);
  EXPECT_EQ(h.At(7, 10, 39), "The printer did not take all the lines.");
  EXPECT_TRUE(h.terminal.ScriptDone());
}

}  // namespace
}  // namespace relk
