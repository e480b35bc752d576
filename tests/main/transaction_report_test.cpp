// Reports 1 and 2 as the user runs them: file, ranges, destination, and the
// bytes that reach the printer or the cells of the screen.
#include <gtest/gtest.h>

#include "common/numbers.h"
#include "common/screen.h"
#include "main/reports_menu.h"
#include "main/traits.h"
#include "main/transaction_report.h"
#include "tests/main/transaction_fixture.h"

namespace relk {
namespace {

using test::Plain;
using test::ReportHarness;
using test::Txn;

// The last line gets its CR LF too, so the result can be set against printed bytes up to a form
// feed. An empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// The printed text split at form feeds.
std::vector<std::string> Pages(const std::string& bytes) {
  // Starting with one empty page means n form feeds give n + 1 pages. Text that ends in a feed
  // therefore has "" as its last page, and no text at all still gives one page. The feeds
  // themselves are dropped.
  std::vector<std::string> pages(1);
  for (char c : bytes) {
    if (c == '\f')
      pages.emplace_back();
    else
      pages.back().push_back(c);
  }
  return pages;
}

// Counts CR LF pairs, so text after the last pair is not a line. The search goes on two bytes past
// each match, behind the whole pair.
int LineCount(const std::string& page) {
  int n = 0;
  for (size_t at = page.find("\r\n"); at != std::string::npos; at = page.find("\r\n", at + 2)) ++n;
  return n;
}

// Income with a negative amount, no category, a sales tax that rounds up
// on its line, a deleted transaction, one whose deleted flag is a blank, a
// service charge, and one outside the default category range.
const std::vector<Txn> kAwkward = {
    {1, "B100", "891201", "PAYMENT RECEIVED", "CHECK 1234", -25.00, 0, 1, 0, 3, "011"},
    {2, "B100", "891202", "WIDGETS", "NO CATEGORY", 100.50, 0.285, 7, 3, 0, "001"},
    {3, "C200", "891203", "RETURNED GOODS", "", 40, 2.40, 8, 1, 2, "000"},
    {4, "C200", "891204", "ODD FLAG", "", 12.50, 0.75, 9, 1, 2, "11 "},
    {5, "C200", "891231", "LATE CHARGE", "", 1.50, 0, 22, 0, 5, "111"},
    {6, "C200", "891231", "OUT OF RANGE", "", 99, 0, 7, 1, 11, "111"},
};

// Six heading lines, then three lines for each transaction: the amount and first category, the
// comment with the second category and tax, and a blank. Transactions 1 to 5 thus start at indexes
// 6, 9, 12, 15 and 18, which RangesNarrowTheListing relies on when it cuts this list; a line added
// or taken out here moves those positions. The payment of -25.00 is listed without its sign,
// though the summary keeps it.
const std::vector<std::string> kAwkwardListing = {
    "",
    "",
    "                       DATA\\JAN90.TRN TRANSACTION REPORT",
    "    12/24/89                 Harbor Supply Company              Page  1",
    "",
    "REC   DATE   S CUSTOMER   SC/TC    DESCRIPTION/COMMENT            QTY   AMT/TAX",
    "  1 12/01/89 P B100          1  PAYMENT RECEIVED                  0.00    25.00",
    "                             3  CHECK 1234                                 0.00",
    "",
    "  2 12/02/89 B B100          7  WIDGETS                           3.00   100.50",
    "                             0  NO CATEGORY                                0.29",
    "",
    "  3 12/03/89 D C200          8  RETURNED GOODS                    1.00    40.00",
    "                             2                                             2.40",
    "",
    "  4 12/04/89 U C200          9  ODD FLAG                          1.00    12.50",
    "                             2                                             0.75",
    "",
    "  5 12/31/89 U C200         22  LATE CHARGE                       0.00     1.50",
    "                             5                                             0.00",
    "",
};

// Only transactions 1, 2 and 5 are totalled. The sales tax total is the
// unrounded 0.285, which the mask shows as 0.28.
const std::vector<std::string> kAwkwardSummary = {
    "",
    "",
    "",
    "                          TRANSACTION REPORT SUMMARY",
    "",
    "                   INCOME:",
    "                        PAYMENTS                    -25.00",
    "                                                 ---------",
    "                        TOTAL INCOME:               -25.00",
    "",
    "",
    "                   CHARGES:",
    "                        MERCHANDISE                 100.50",
    "                                                 ---------",
    "                        TOTAL CHARGES:              100.50",
    "",
    "",
    "                        SERVICE CHARGES APPLIED:      1.50",
    "",
    "",
    "                        TOTAL SALES TAX:              0.28",
};

// Runs the whole path with the shown defaults: the name typed in lower case without folder or
// extension still finds DATA\JAN90.TRN, an empty answer keeps the ranges, and an empty destination
// means the printer.
TEST(TransactionReport, PrintsListingSummaryAndTwoFormFeeds) {
  ReportHarness h;
  h.Transactions("JAN90.TRN", kAwkward);
  ReportContext rc = BuildReportContext(h.ctx);
  h.Answer({"jan90", "", ""});  // file, ranges as shown, printer
  h.Key();                      // paper aligned
  TransactionReport(h.ctx, rc, TransactionReportKind::kAsEntered);

  EXPECT_EQ(h.Printed(), Join(kAwkwardListing) + "\f" + Join(kAwkwardSummary) + "\f");
  // The script must be used up exactly: a key left over would mean that a prompt was skipped.
  EXPECT_TRUE(h.terminal.ScriptDone());
  EXPECT_EQ(h.printer.Runs(), 1);
  // A category's total sits at its number less one: category 1 in slot 0, 7 in slot 6, 22 in slot
  // 21. Slot 20 gathers the sales tax. Comparing doubles exactly works here because no checked
  // slot receives more than one amount other than zero.
  EXPECT_EQ(rc.totals[0], -25.00);
  EXPECT_EQ(rc.totals[6], 100.50);
  EXPECT_EQ(rc.totals[7], 0);  // deleted
  EXPECT_EQ(rc.totals[8], 0);  // deleted flag neither "0" nor "1"
  EXPECT_EQ(rc.totals[20], 0.285);
  EXPECT_EQ(rc.totals[21], 1.50);
}

TEST(TransactionReport, ProgressMessageNamesTheFile) {
  ReportHarness h;
  h.Transactions("JAN90.TRN", {Plain(1)});
  ReportContext rc = BuildReportContext(h.ctx);
  h.Answer({"JAN90", "", "p"});
  // The script ends at the destination, so the wait for the paper key throws ScriptExhausted. The
  // prompt is still on the screen at that moment and can be read. The tests below use the same
  // stop to look at a screen in the middle of a report.
  EXPECT_THROW(TransactionReport(h.ctx, rc, TransactionReportKind::kAsEntered), ScriptExhausted);
  EXPECT_EQ(h.At(7, 10, 40), "Align Paper and press key when ready ...");
  h.Key();
  // The progress text only comes after the paper key, so a second harness runs the report to its
  // end and reads what is left on row 7.
  ReportHarness h2;
  h2.Transactions("JAN90.TRN", {Plain(1)});
  rc = BuildReportContext(h2.ctx);
  h2.Answer({"JAN90", "", "p"});
  h2.Key();
  TransactionReport(h2.ctx, rc, TransactionReportKind::kAsEntered);
  const std::string progress = "Printing DATA\\JAN90.TRN";
  EXPECT_EQ(h2.At(7, 28, static_cast<int>(progress.size())), progress);
}

// After the file name, the answers go in pairs, a field number and its new value, until "0" leaves
// the range screen. The ending record 4 drops transactions 5 and 6, and the starting ID drops 1
// and 2, whose B100 sorts before C200. The ID is typed in lower case and must still match.
TEST(TransactionReport, RangesNarrowTheListing) {
  ReportHarness h;
  h.Transactions("JAN90.TRN", kAwkward);
  ReportContext rc = BuildReportContext(h.ctx);
  // Ending record 4, starting ID C200, starting transaction category 2:
  // category 0 of transaction 2 would pass, but its ID does not.
  h.Answer({"JAN90", "2", "4", "3", "c200", "7", "2", "0", "P"});
  h.Key();
  TransactionReport(h.ctx, rc, TransactionReportKind::kAsEntered);
  auto pages = Pages(h.Printed());
  // Transactions 3 and 4, neither of them totalled: no summary page
  // between the two form feeds.
  std::vector<std::string> expected(kAwkwardListing.begin(), kAwkwardListing.begin() + 6);
  // Indexes 12 to 17 are the three lines each of transactions 3 and 4, put straight after the six
  // heading lines.
  expected.insert(expected.end(), kAwkwardListing.begin() + 12, kAwkwardListing.begin() + 18);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0], Join(expected));
  EXPECT_EQ(pages[1], "");
  EXPECT_EQ(pages[2], "");
}

// Field 7 is the start of the range for the second category, here 4. Transaction 1 has 3, and 3
// and 4 have 2, so they fall below it; transaction 6 has 11 and stays outside the upper bound.
// Only the 0 of transaction 2 is let through without regard to the range.
TEST(TransactionReport, CategoryZeroPassesAnyCategoryRange) {
  ReportHarness h;
  h.Transactions("JAN90.TRN", kAwkward);
  ReportContext rc = BuildReportContext(h.ctx);
  h.Answer({"JAN90", "7", "4", "0", "S"});
  EXPECT_THROW(TransactionReport(h.ctx, rc, TransactionReportKind::kAsEntered), ScriptExhausted);
  // Transaction 2 (category 0) and 5 (category 5) are listed.
  EXPECT_EQ(h.At(6, 1, 3), "  2") << h.Dump();
  EXPECT_EQ(h.At(9, 1, 3), "  5");
  // Transactions begin three rows apart from row 6, so a blank row 12 shows that no third one was
  // listed.
  EXPECT_EQ(h.At(12, 1, 3), "   ");
  EXPECT_EQ(h.At(25, 1, 19), "Key to Continue ...");
}

// With no transaction listed not one byte may go out, neither headings nor form feeds, yet the
// paper prompt still takes its key. In the second case the 23 given for field 5 lies above the
// highest first category in kAwkward, 22.
TEST(TransactionReport, NothingListedPrintsNothing) {
  struct Case {
    const char* name;
    std::vector<Txn> txns;
    std::vector<std::string_view> ranges;
  } cases[] = {
      {"empty file", {}, {"0"}},
      {"all outside the ranges", kAwkward, {"5", "23", "0"}},
  };
  for (const Case& c : cases) {
    ReportHarness h;
    h.Transactions("JAN90.TRN", c.txns);
    ReportContext rc = BuildReportContext(h.ctx);
    h.Answer({"JAN90"});
    for (std::string_view a : c.ranges) h.Answer({a});
    h.Answer({"P"});
    h.Key();
    TransactionReport(h.ctx, rc, TransactionReportKind::kAsEntered);
    EXPECT_EQ(h.Printed(), "") << c.name;
    EXPECT_TRUE(h.terminal.ScriptDone()) << c.name;
  }
}

// Here transactions are listed but the totals are zero, so both form feeds are still printed with
// nothing between them. This differs from a report that lists nothing, which prints no feed at
// all.
TEST(TransactionReport, ZeroTotalsLeaveOutTheSummaryButNotTheLastFormFeed) {
  ReportHarness h;
  // A charge and its reversal in one category add up to exactly 0.
  h.Transactions("JAN90.TRN", {{1, "B100", "891201", "CHARGE", "", 10, 0, 7, 1, 1, "111"},
                               {2, "B100", "891202", "REVERSAL", "", -10, 0, 7, 1, 1, "111"}});
  ReportContext rc = BuildReportContext(h.ctx);
  h.Answer({"JAN90", "0", "P"});
  h.Key();
  TransactionReport(h.ctx, rc, TransactionReportKind::kAsEntered);
  auto pages = Pages(h.Printed());
  ASSERT_EQ(pages.size(), 3u);
  // Six heading lines and two transactions of three lines each.
  EXPECT_EQ(LineCount(pages[0]), 12);
  EXPECT_EQ(pages[1], "");
  EXPECT_EQ(pages[2], "");
}

// A page is 6 heading lines plus 3 for each transaction, so 17 of them make 6 + 51 = 57 lines. The
// eighteenth opens a second page of 6 + 3 = 9 lines. The case of 34 checks that two exactly full
// pages are not followed by a page with headings alone.
TEST(TransactionReport, PrinterPageHoldsSeventeenTransactions) {
  struct Case {
    int transactions;
    std::vector<int> pageLines;  // lines of each listing page
  } cases[] = {
      {16, {54}},
      {17, {57}},
      {18, {57, 9}},
      {34, {57, 57}},
  };
  for (const Case& c : cases) {
    ReportHarness h;
    std::vector<Txn> txns;
    for (int i = 1; i <= c.transactions; ++i) txns.push_back(Plain(i));
    h.Transactions("JAN90.TRN", txns);
    ReportContext rc = BuildReportContext(h.ctx);
    h.Answer({"JAN90", "0", "P"});
    h.Key();
    TransactionReport(h.ctx, rc, TransactionReportKind::kAsEntered);
    auto pages = Pages(h.Printed());
    // The listing pages, the summary page, and what follows the last feed.
    ASSERT_EQ(pages.size(), c.pageLines.size() + 2) << c.transactions;
    for (size_t p = 0; p < c.pageLines.size(); ++p) {
      EXPECT_EQ(LineCount(pages[p]), c.pageLines[p]) << c.transactions << " page " << p + 1;
      // The mask gives the number two places, so the first page is looked for as "Page  1" with
      // two blanks.
      std::string page = "Page " + FormatMask(static_cast<double>(p + 1), "##");
      EXPECT_NE(pages[p].find(page), std::string::npos) << page;
    }
    // The summary is the page right behind the listing pages, so its index equals their number.
    EXPECT_NE(pages[c.pageLines.size()].find("TRANSACTION REPORT SUMMARY"), std::string::npos);
    EXPECT_EQ(pages.back(), "");
  }
}

// Six transactions of three rows fill rows 6 to 23, the sixth starting at 6 + 5 * 3 = 21. Row 24
// stays blank and row 25 holds the pause. The script has no key for that pause, which freezes the
// first screen for the checks.
TEST(TransactionReport, ScreenHoldsSixTransactions) {
  ReportHarness h;
  std::vector<Txn> txns;
  for (int i = 1; i <= 7; ++i) txns.push_back(Plain(i));
  h.Transactions("JAN90.TRN", txns);
  ReportContext rc = BuildReportContext(h.ctx);
  h.Answer({"JAN90", "0", "s"});
  EXPECT_THROW(TransactionReport(h.ctx, rc, TransactionReportKind::kAsEntered), ScriptExhausted);
  EXPECT_EQ(h.At(1, 24, 33), "DATA\\JAN90.TRN TRANSACTION REPORT") << h.Dump();
  EXPECT_EQ(h.Fg(1, 24), h.ctx.colours.heading);
  EXPECT_EQ(h.Row(2).substr(0, 72),
            "    12/24/89                 Harbor Supply Company            Screen   1");
  EXPECT_EQ(h.At(3, 1, 80), std::string(80, ' '));
  EXPECT_EQ(h.At(4, 1, 23), "REC   DATE   S CUSTOMER");
  EXPECT_EQ(h.At(6, 1, 40), "  1 12/01/89 U B100          7  ITEM 1  ");
  EXPECT_EQ(h.Fg(6, 1), h.ctx.colours.text);
  EXPECT_EQ(h.At(6, 64, 16), "   1.00     1.00");
  EXPECT_EQ(h.At(7, 27, 4), "   1");
  EXPECT_EQ(h.At(21, 1, 12), "  6 12/01/89");
  EXPECT_EQ(h.At(24, 1, 80), std::string(80, ' '));
  EXPECT_EQ(h.At(25, 1, 19), "Key to Continue ...");
  EXPECT_EQ(h.Fg(25, 1), h.ctx.colours.heading);

  // The next screen has the seventh, then the closing pause; nothing else.
  h.Key();
  EXPECT_THROW(TransactionReport(h.ctx, rc, TransactionReportKind::kAsEntered), ScriptExhausted);
}

// One key passes the first pause, and the run then stops at the closing pause of the second
// screen.
TEST(TransactionReport, ScreenPagesAndEscapeAtThePause) {
  ReportHarness h;
  std::vector<Txn> txns;
  for (int i = 1; i <= 7; ++i) txns.push_back(Plain(i));
  h.Transactions("JAN90.TRN", txns);
  ReportContext rc = BuildReportContext(h.ctx);
  h.Answer({"JAN90", "0", "S"});
  h.Key();  // first pause
  EXPECT_THROW(TransactionReport(h.ctx, rc, TransactionReportKind::kAsEntered), ScriptExhausted);
  EXPECT_EQ(h.At(2, 63, 10), "Screen   2") << h.Dump();
  EXPECT_EQ(h.At(6, 1, 3), "  7");
  // Row 9 held transaction 2 on the first screen; blank here, it shows that the old rows were
  // cleared before the seventh was drawn.
  EXPECT_EQ(h.At(9, 1, 3), "   ");
  EXPECT_EQ(h.At(25, 1, 19), "Key to Continue ...");

  ReportHarness e;
  e.Transactions("JAN90.TRN", txns);
  rc = BuildReportContext(e.ctx);
  e.Answer({"JAN90", "0", "S"});
  e.Key(keys::kEscape);  // abandons at the first pause
  // Escape makes the report return by itself: an attempt to read another key would throw, as the
  // script is empty. The first screen stays as it was, with transaction 1 on row 6.
  TransactionReport(e.ctx, rc, TransactionReportKind::kAsEntered);
  EXPECT_TRUE(e.terminal.ScriptDone());
  EXPECT_EQ(e.At(6, 1, 3), "  1");
  EXPECT_EQ(e.Printed(), "");
}

// Format B puts the day first, both for the clock's date in the heading and for the transaction's
// date. The blanks around 891231 in the record must not shift its digits.
TEST(TransactionReport, DateFormatB) {
  ReportHarness h;
  SystemRecord r = test::SampleSystemRecord();
  r.DATAPATH = "DATA\\";
  r.DATEFORMAT = "B";
  // The settings are in place before BuildReportContext and the report run, so both work with
  // format B.
  h.UseSettings(r);
  h.Transactions("JAN90.TRN", {{1, "B100", " 891231 ", "X", "", 1, 0, 7, 1, 1, "111"}});
  ReportContext rc = BuildReportContext(h.ctx);
  h.Answer({"JAN90", "0", "S"});
  EXPECT_THROW(TransactionReport(h.ctx, rc, TransactionReportKind::kAsEntered), ScriptExhausted);
  EXPECT_EQ(h.At(2, 5, 8), "24/12/89");
  EXPECT_EQ(h.At(6, 1, 14), "  1 31/12/89 U");
}

// The loop variable is the number of prompts answered before Escape: 0 stops at the picker, 3 at
// the paper prompt. Each time the report must return without an exception, with the script used up
// and nothing printed.
TEST(TransactionReport, EscapeBeforeTheListingReturns) {
  // Escape at the picker, the range screen, the destination, the paper.
  for (int at = 0; at < 4; ++at) {
    ReportHarness h;
    h.Transactions("JAN90.TRN", {Plain(1)});
    ReportContext rc = BuildReportContext(h.ctx);
    const std::vector<std::string_view> answers = {"JAN90", "0", "P"};
    for (int i = 0; i < at; ++i) h.Answer({answers[static_cast<size_t>(i)]});
    h.Key(keys::kEscape);
    TransactionReport(h.ctx, rc, TransactionReportKind::kAsEntered);
    EXPECT_TRUE(h.terminal.ScriptDone()) << at;
    EXPECT_EQ(h.Printed(), "") << at;
  }
}

// With no customers on file, ranges left as shown must still admit both extremes, an ID made of Z
// alone and an empty one.
TEST(TransactionReport, EmptyCustomerFileBoundsCoverEveryId) {
  ReportHarness h;
  h.dir.Write("DATA/CUSTOMER.MAS", "");
  h.Transactions("JAN90.TRN", {{1, "ZZZZZZZZZZZZ", "891201", "X", "", 1, 0, 7, 1, 1, "111"},
                               {2, "", "891201", "Y", "", 1, 0, 7, 1, 1, "111"}});
  ReportContext rc = BuildReportContext(h.ctx);
  h.Answer({"JAN90", "0", "S"});
  EXPECT_THROW(TransactionReport(h.ctx, rc, TransactionReportKind::kAsEntered), ScriptExhausted);
  EXPECT_EQ(h.At(6, 1, 3), "  1") << h.Dump();
  EXPECT_EQ(h.At(9, 1, 3), "  2");
}

// The file is there when it is picked and missing when the report comes to read it. That must end
// in a message and a key, here the "x", and not in an empty report.
TEST(TransactionReport, FileGoneAfterPickingShowsMessage) {
  ReportHarness h;
  h.Transactions("JAN90.TRN", {Plain(1)});
  test::Hooked u(h);
  ReportContext rc = BuildReportContext(u.ctx);
  u.Answer({"JAN90", "", "S"});
  u.terminal.Press("x");
  // The file goes while the destination is asked (key 8 of the script).
  u.terminal.at = 8;
  // Counting one Enter for each answer, JAN90 takes six keys and the empty range answer one, so
  // the eighth belongs to the destination. A longer file name or another range answer would move
  // this number.
  u.terminal.action = [&] { std::filesystem::remove(h.dir.Path() / "DATA" / "JAN90.TRN"); };
  TransactionReport(u.ctx, rc, TransactionReportKind::kAsEntered);
  EXPECT_EQ(u.con.Text(7, 15, 47), "File For Report Not Found!  Key to CONTINUE ...");
  EXPECT_TRUE(u.terminal.ScriptDone());
}

TEST(TransactionReport, TruncatedFileListsWhatItHolds) {
  // A last record cut after QUANTITY (110 bytes) counts as a record; its
  // missing bytes read as an empty record's (category 0, blank flags: not
  // totalled). A cut after 58 bytes does not count.
  struct Case {
    size_t cut;
    bool third;
  } cases[] = {{110, true}, {58, false}};
  for (const Case& c : cases) {
    ReportHarness h;
    const std::string whole = test::Records({Plain(1), Plain(2), Plain(3)});
    // Two whole records of 117 bytes and then the cut one: 234 + 110 = 344 bytes, or 234 + 58 =
    // 292.
    h.dir.Write("DATA/JAN90.TRN", whole.substr(0, 2 * 117 + c.cut));
    ReportContext rc = BuildReportContext(h.ctx);
    h.Answer({"JAN90", "0", "P"});
    h.Key();
    TransactionReport(h.ctx, rc, TransactionReportKind::kAsEntered);
    const std::string printed = h.Printed();
    EXPECT_NE(printed.find("  2 12/01/89 U B100          7  ITEM 2"), std::string::npos) << c.cut;
    const size_t third = printed.find("  3 12/01/89 U B100          7  ITEM 3");
    EXPECT_EQ(third != std::string::npos, c.third) << c.cut;
    if (c.third) {
      // A printed line is 79 characters and CR LF, 81 bytes, so adding 81 leads from the start of
      // the third transaction to its second line. That line adds up the same way: 26 + 4 + 41 + 8
      // + 2 = 81.
      EXPECT_EQ(printed.substr(third + 81, 81),
                std::string(26, ' ') + "   0" + std::string(41, ' ') + "    0.00" + "\r\n");
    }
    // The 3.00 is 1.00 and 2.00 from the two whole records. It must be the same for both cuts,
    // since the third record is at most listed and never totalled.
    EXPECT_NE(printed.find("\r\n" + std::string(24, ' ') + "TOTAL CHARGES:" + std::string(16, ' ') +
                           "3.00\r\n"),
              std::string::npos)
        << c.cut;
    EXPECT_EQ(rc.totals[6], 3.0) << c.cut;
  }
}

// A printer that takes nothing.
struct BrokenPrinter : Printer {
  // Only Write refuses, while EndRun reports success, so the report can learn of the loss from the
  // result of Write alone.
  bool Write(std::string_view) override { return false; }
  bool EndRun() override { return true; }
};

TEST(TransactionReport, RefusedPrinterBytesAreReported) {
  ReportHarness h;
  h.Transactions("JAN90.TRN", {Plain(1)});
  BrokenPrinter broken;
  // This context differs from the harness's own in its printer but shares the console, files and
  // clock, so h.Answer still feeds the prompts and h.At still reads the screen. The settings are
  // taken over on the next line.
  Context ctx(h.con, broken, h.fs, h.clock, h.launcher, RelkTraits());
  ctx.settings = h.ctx.settings;
  ReportContext rc = BuildReportContext(ctx);
  h.Answer({"JAN90", "0", "P"});
  h.Key();
  // The message waits for a key the script does not have, so the exception stops the run while the
  // message is still shown.
  EXPECT_THROW(TransactionReport(ctx, rc, TransactionReportKind::kAsEntered), ScriptExhausted);
  const std::string message = "The printer did not take all the lines.  Key to CONTINUE ...";
  EXPECT_EQ(h.At(7, CentreColumn(message), static_cast<int>(message.size())), message);
}

}  // namespace
}  // namespace relk
