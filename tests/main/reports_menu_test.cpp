// The reports menu: what it gathers on entry, its screen, its answers, and
// the way reports return to it.
#include <gtest/gtest.h>

#include "common/billing_files.h"
#include "common/screen.h"
#include "main/main_menu.h"
#include "main/reports_menu.h"
#include "main/traits.h"
#include "tests/main/transaction_fixture.h"
#include "tests/support/watching_printer.h"

namespace relk {
namespace {

using test::Plain;
using test::ReportHarness;

// Blank bytes are enough for TRANS.CAT here, since the category count comes from the file's size:
// 402 bytes make 2 records of 201. The customer IDs come back padded to 12 characters and the
// titles to 20, so a title without text is 20 blanks, not an empty string.
TEST(ReportContext, EntryGathersCountsIdsAndSummaryTitles) {
  ReportHarness h;
  h.dir.Write("DATA/TRANS.CAT", std::string(402, ' '));
  SummaryTable s = DefaultSummaryTable();
  // The amount goes in at index 22 and is looked for at summaryAmounts[22], so the context must
  // keep the table's own numbering.
  s[22].SUMAMOUNT = 12.5;
  SaveSummaryTable(h.fs, "DATA\\SUMMARY.CAT", s);
  h.Customers({"A10", "B 20", "Z900"});
  ReportContext rc = BuildReportContext(h.ctx);
  EXPECT_EQ(rc.today, "12/24/89");
  EXPECT_EQ(rc.categoryCount, 2);
  EXPECT_EQ(rc.customerCount, 3);
  EXPECT_EQ(rc.firstId, "A10         ");
  EXPECT_EQ(rc.lastId, "Z900        ");
  EXPECT_EQ(rc.summaryTitles[0], "PAYMENTS            ");
  EXPECT_EQ(rc.summaryTitles[6], std::string(20, ' '));
  EXPECT_EQ(rc.summaryAmounts[22], 12.5);
}

TEST(ReportContext, TheDateIsTodaysInTheSystemFormat) {
  struct Case {
    Date today;
    char format;
    const char* text;
  } cases[] = {
      {{2026, 3, 7}, 'A', "03/07/26"},
      {{2026, 3, 7}, 'B', "07/03/26"},
      {{2000, 1, 1}, 'A', "01/01/00"},
      {{1999, 12, 31}, 'B', "31/12/99"},
  };
  for (const Case& c : cases) {
    ReportHarness h;
    FixedClock clock(c.today);
    // A clock with another date needs a context of its own. The harness's settings are copied into
    // it first and the date format is set afterwards; the other way round the copy would overwrite
    // the format under test.
    Context ctx(h.con, h.printer, h.fs, clock, h.launcher, RelkTraits());
    ctx.settings = h.ctx.settings;
    ctx.settings.dateFormat = c.format;
    EXPECT_EQ(BuildReportContext(ctx).today, c.text) << c.text;
  }
}

// The count is file size over record length, rounded to the nearest whole number, and to the even
// one at a half. At 302 bytes a customer, 453 bytes are 1.5 records and 755 bytes are 2.5, and
// both give 2. Truncating would give 1 and 2, and rounding halves up would give 2 and 3.
TEST(ReportContext, CountsRoundToTheNearestRecord) {
  struct Case {
    size_t catBytes, customerBytes;
    int categories, customers;
  } cases[] = {
      {0, 0, 0, 0},
      {402, 302, 2, 1},
      {502, 453, 2, 2},  // 2.497 categories; 1.5 customers round to even
      {503, 755, 3, 2},  // 2.502 categories; 2.5 customers round to even
  };
  for (const Case& c : cases) {
    ReportHarness h;
    h.dir.Write("DATA/TRANS.CAT", std::string(c.catBytes, ' '));
    h.dir.Write("DATA/CUSTOMER.MAS", std::string(c.customerBytes, 'K'));
    ReportContext rc = BuildReportContext(h.ctx);
    EXPECT_EQ(rc.categoryCount, c.categories) << c.catBytes;
    EXPECT_EQ(rc.customerCount, c.customers) << c.customerBytes;
  }
}

// The three files are not treated alike. The category and customer files are created with no bytes
// in them, while SUMMARY.CAT stays missing and yields empty titles and zero amounts. An empty
// title is therefore distinct from the 20 blanks that an unused title has in a loaded table.
TEST(ReportContext, MissingFilesAreCreatedEmptyOrLeftAlone) {
  ReportHarness h;
  std::filesystem::remove(h.dir.Path() / "DATA" / "TRANS.CAT");
  std::filesystem::remove(h.dir.Path() / "DATA" / "CUSTOMER.MAS");
  std::filesystem::remove(h.dir.Path() / "DATA" / "SUMMARY.CAT");
  ReportContext rc = BuildReportContext(h.ctx);
  EXPECT_EQ(rc.categoryCount, 0);
  EXPECT_EQ(rc.customerCount, 0);
  EXPECT_TRUE(h.dir.Has("DATA/TRANS.CAT"));
  EXPECT_TRUE(h.dir.Has("DATA/CUSTOMER.MAS"));
  EXPECT_EQ(h.dir.Read("DATA/TRANS.CAT"), "");
  EXPECT_EQ(h.dir.Read("DATA/CUSTOMER.MAS"), "");
  EXPECT_FALSE(h.dir.Has("DATA/SUMMARY.CAT"));
  EXPECT_EQ(rc.summaryTitles[0], "");
  EXPECT_EQ(rc.summaryAmounts[0], 0);
  // No customer: the ID bounds take in every ID.
  EXPECT_EQ(rc.firstId, std::string(12, ' '));
  // std::string compares characters as unsigned bytes, so twelve 0xFF bytes sort at or above any
  // 12-character ID, just as twelve blanks sort at or below IDs made of printable characters.
  EXPECT_EQ(rc.lastId, std::string(12, '\xFF'));
}

// No keys are scripted, so the menu throws ScriptExhausted at its first key wait and leaves the
// finished screen to be read. The IDTITLE given in capitals must come out as "Patient" in option
// 3.
TEST(ReportsMenu, Screen) {
  ReportHarness h;
  SystemRecord r = test::SampleSystemRecord();
  r.DATAPATH = "DATA\\";
  r.IDTITLE = "PATIENT";
  h.UseSettings(r);
  EXPECT_THROW(ReportsMenu(h.ctx), ScriptExhausted);
  EXPECT_EQ(h.At(5, 34, 12), "REPORTS MENU") << h.Dump();
  EXPECT_EQ(h.Fg(5, 34), h.ctx.colours.heading);
  EXPECT_EQ(h.con.At(6, 24).ch, 220);
  EXPECT_EQ(h.con.At(6, 54).ch, 220);
  // The cells just outside columns 24 and 54 must be blank, which pins the width of the box and
  // not merely its corners.
  EXPECT_EQ(h.con.At(6, 23).ch, ' ');
  EXPECT_EQ(h.con.At(6, 55).ch, ' ');
  EXPECT_EQ(h.con.At(7, 24).ch, 221);
  EXPECT_EQ(h.con.At(17, 54).ch, 222);
  EXPECT_EQ(h.con.At(18, 24).ch, 223);
  EXPECT_EQ(h.Fg(6, 24), h.ctx.colours.box);
  const char* options[] = {
      "0 - Exit To Main Menu",    "1 - Transactions As Entered", "2 - Transactions Sorted",
      "3 - Patient Master List",  "4 - Billing Register",        "5 - Billing Summary",
      "6 - Year To Date Summary", "7 - Transaction Categories",  "8 - Summary Categories",
  };
  // Option i stands on row 8 + i, so option 8 is on row 16, inside the box whose bottom edge is
  // row 18.
  for (int i = 0; i < 9; ++i) {
    const std::string option = options[i];
    EXPECT_EQ(h.At(8 + i, 26, static_cast<int>(option.size())), option);
    EXPECT_EQ(h.Fg(8 + i, 26), h.ctx.colours.heading);
  }
  // The prompt is 15 characters long from column 30, so the answer field and the cursor belong at
  // column 45.
  EXPECT_EQ(h.At(19, 30, 15), "Report Option: ");
  EXPECT_EQ(h.At(19, 45, 1), "0");
  EXPECT_EQ(h.con.Row(), 19);
  EXPECT_EQ(h.con.Col(), 45);
  EXPECT_TRUE(h.con.CursorVisible());
}

TEST(ReportsMenu, CustomerTitle) {
  ReportHarness h;
  EXPECT_THROW(ReportsMenu(h.ctx), ScriptExhausted);
  EXPECT_EQ(h.At(11, 26, 24), "3 - Customer Master List");
}

TEST(ReportsMenu, AnswersOutsideTheOptionsAskAgain) {
  for (std::string_view answer : {"9", "a", " ", "-"}) {
    // Each answer gets a fresh harness, because a run is over once its keys are used up.
    // ScriptExhausted here means that the menu turned the answer down and waited for another.
    ReportHarness h;
    h.Answer({answer});
    EXPECT_THROW(ReportsMenu(h.ctx), ScriptExhausted) << answer;
    EXPECT_EQ(h.At(19, 30, 15), "Report Option: ") << answer;
    EXPECT_EQ(h.At(19, 45, 1), "0") << answer;  // the default again
    EXPECT_EQ(h.At(5, 34, 12), "REPORTS MENU");
  }
  ReportHarness e;  // an empty answer (the default rubbed out)
  e.terminal.Press(keys::kBackspace);
  e.terminal.Press(keys::kEnter);
  EXPECT_THROW(ReportsMenu(e.ctx), ScriptExhausted);
  EXPECT_EQ(e.con.Col(), 45);
}

TEST(ReportsMenu, EnterZeroOrEscapeLeaves) {
  for (const Key& k : {keys::kEnter, Key("0"), keys::kEscape}) {
    ReportHarness h;
    h.Key(k);
    // The digit merely fills the field and needs an Enter after it, whereas Enter alone takes the
    // default 0 and Escape leaves at once. ScriptDone then shows that no key was left unread.
    if (k == "0") h.Key(keys::kEnter);
    EXPECT_TRUE(ReportsMenu(h.ctx));
    EXPECT_TRUE(h.terminal.ScriptDone());
  }
}

TEST(ReportsMenu, MainMenuOptionFourOpensItAndComesBack) {
  ReportHarness h;
  h.Answer({"4"});
  EXPECT_THROW(MainMenu(h.ctx), ScriptExhausted);
  EXPECT_EQ(h.At(5, 34, 12), "REPORTS MENU");
  h.Answer({"0"});
  // A second harness plays the whole path: 4 opens the reports menu, 0 leaves it, and the main
  // menu is on the screen again with the cursor in its answer field.
  ReportHarness g;
  g.Answer({"4", "0"});
  EXPECT_THROW(MainMenu(g.ctx), ScriptExhausted);
  EXPECT_EQ(g.At(13, 35, 9), "MAIN MENU") << g.Dump();
  EXPECT_EQ(g.con.Row(), 22);
  EXPECT_EQ(g.con.Col(), 47);
}

TEST(ReportsMenu, ReportRunsAndTheMenuReturns) {
  ReportHarness h;
  h.Transactions("JAN90.TRN", {Plain(1)});
  // In order these answer the menu, the file picker, the range screen and the choice of output.
  h.Answer({"1", "JAN90", "0", "P"});
  h.Key();  // paper aligned
  EXPECT_THROW(ReportsMenu(h.ctx), ScriptExhausted);
  EXPECT_NE(h.Printed().find("ITEM 1"), std::string::npos);
  EXPECT_EQ(h.At(5, 34, 12), "REPORTS MENU");
  EXPECT_EQ(h.con.Col(), 45);
}

// The ID bounds are taken once, when ReportsMenu starts, and serve the reports run during that
// visit. The customer file changes in the middle of the visit, yet the range screen must still
// offer B100 to C200, the bounds at entry.
TEST(ReportsMenu, ContextStaysAsTakenOnEntry) {
  ReportHarness h;
  h.Transactions("JAN90.TRN", {Plain(1)});
  test::Hooked u(h);
  u.Answer({"1"});
  u.terminal.Press(keys::kEscape);  // leaves the picker: the menu again
  u.Answer({"1", "JAN90"});
  // A new first customer while the menu waits for its second answer.
  u.terminal.at = 3;
  // The keys before the third are "1" and its Enter, so the context has been taken by the time the
  // file changes. A change made before entry would reach the range screen and prove nothing.
  u.terminal.action = [&] { h.Customers({"A000", "B100", "C200", "D300"}); };
  EXPECT_THROW(ReportsMenu(u.ctx), ScriptExhausted);
  EXPECT_EQ(u.con.Text(10, 48, 12), "B100        ");  // starting ID on the range screen
  EXPECT_EQ(u.con.Text(11, 48, 12), "C200        ");

  // Entering the menu again from the main menu takes the files anew.
  test::Hooked again(h);
  // This console works on the same folder, where the four new customers now stand, so a new visit
  // must show A000 to D300.
  again.Answer({"1", "JAN90"});
  EXPECT_THROW(ReportsMenu(again.ctx), ScriptExhausted);
  EXPECT_EQ(again.con.Text(10, 48, 12), "A000        ");
  EXPECT_EQ(again.con.Text(11, 48, 12), "D300        ");
}

// Every report on the printer: once the paper is aligned, its progress
// message is on the terminal before the first bytes go to the printer, and
// stays there while it prints.
TEST(ReportsMenu, ProgressMessageIsShownBeforeThePrinterIsWritten) {
  struct Case {
    std::string keys;  // from the menu answer to the aligned paper
    std::string progress;
  } cases[] = {
      {"1\rJAN90\r0\rP\rx", "Printing DATA\\JAN90.TRN"},
      {"2\rJAN90\r\r\r0\rP\rx", "Printing DATA\\JAN90.SRT"},  // sort defaults, accepted
      {"3\rP\r\r\rx", "Printing DATA\\CUSTOMER.MAS"},
      {"4\rJAN90\rP\rx", "PRINTING BILLING REGISTER REPORT"},
      {"5\rDEC89\rx", "PRINTING DATA\\DEC89.BSM"},
      {"6\rx", "PRINTING DATA\\RELK.SUM"},
      {"7\rP\r\rx", "PRINTING TRANSACTION CATEGORIES"},
      {"8\rx", "PRINTING SUMMARY CATEGORIES REPORT"},
  };
  for (const Case& c : cases) {
    ReportHarness h;
    // Two records are needed: report 2 copies a single record without asking for sort fields, and
    // the two Enters scripted for that screen would then answer later questions.
    h.Transactions("JAN90.TRN", {Plain(2), Plain(1)});
    h.dir.Write("DATA/JAN90.REG", "REGISTER OF 12/24/89\r\n");
    h.dir.Write("DATA/DEC89.BSM", EncodeBillingSummary(BillingSummaryRecord{}));
    // The printer is given the terminal so that it can keep what is shown at the moment of its
    // first write. Looking at the screen after the run would be too late, because the menu has
    // been drawn over the message by then.
    test::WatchingPrinter printer(h.terminal);
    Context ctx(h.con, printer, h.fs, h.clock, h.launcher, RelkTraits());
    ctx.settings = h.ctx.settings;
    ctx.colours = h.ctx.colours;
    h.terminal.Type(c.keys);
    EXPECT_THROW(ReportsMenu(ctx), ScriptExhausted) << c.progress;
    EXPECT_EQ(h.At(5, 34, 12), "REPORTS MENU") << c.progress << "\n" << h.Dump();
    ASSERT_TRUE(printer.shownAtFirstWrite) << c.progress;
    const int col = CentreColumn(c.progress);
    // Columns count from 1, so a message centred at column col has col - 1 blanks before it.
    const std::string expected = std::string(static_cast<size_t>(col - 1), ' ') + c.progress;
    EXPECT_EQ(printer.shownAtFirstWrite->substr(0, expected.size()), expected) << c.progress;
    // The request to align the paper must be gone by the time printing starts.
    EXPECT_EQ(printer.shownAtFirstWrite->find("Align"), std::string::npos) << c.progress;
  }
}

// The summary table read on one entry to the reports menu serves the next
// entries of the same run when SUMMARY.CAT has gone meanwhile.
TEST(ReportsMenu, SummaryTableIsKeptForLaterEntries) {
  // Runs the same keys with SUMMARY.CAT left in place or removed between the two entries, and
  // returns the printout. If both printouts are equal, the second entry did not depend on the
  // file.
  auto run = [](bool removeBetween) {
    ReportHarness h;
    SummaryTable s = LoadSummaryTable(h.fs, "DATA\\SUMMARY.CAT");
    s[6].SUMAMOUNT = 125.5;
    SaveSummaryTable(h.fs, "DATA\\SUMMARY.CAT", s);
    test::Hooked u(h);
    u.Answer({"4", "0"});   // into the reports menu and out again
    u.Answer({"4", "8"});   // again: the summary categories report
    u.terminal.Press("x");  // paper aligned
    if (removeBetween) {
      // The keys before it are 4, Enter, 0 and Enter, so the first visit has read the table and
      // ended, and the second has not yet begun.
      u.terminal.at = 5;  // the main menu's second "4"
      u.terminal.action = [&] { std::filesystem::remove(h.dir.Path() / "DATA/SUMMARY.CAT"); };
    }
    EXPECT_THROW(MainMenu(u.ctx), ScriptExhausted);
    EXPECT_EQ(u.con.Text(5, 34, 12), "REPORTS MENU");
    EXPECT_EQ(h.dir.Has("DATA/SUMMARY.CAT"), !removeBetween);
    return h.Printed();
  };
  // The undisturbed run is checked for real content first; otherwise two equally empty printouts
  // would pass the comparison below.
  const std::string kept = run(false);
  EXPECT_NE(kept.find("MERCHANDISE"), std::string::npos);
  EXPECT_NE(kept.find("125.50"), std::string::npos);
  EXPECT_EQ(run(true), kept);
}

// A category or customer file of more than 32 767 records cannot be
// reported: the menu says so, naming the file, before it opens.
TEST(ReportsMenu, FilesTooLargeToCountAreNamedBeforeTheMenu) {
  struct Case {
    int categories, customers;
    std::vector<std::string> named;
  } cases[] = {
      {32767, 32767, {}},
      {32768, 2, {"DATA\\TRANS.CAT"}},
      {10, 32768, {"DATA\\CUSTOMER.MAS"}},
      {40000, 40000, {"DATA\\TRANS.CAT", "DATA\\CUSTOMER.MAS"}},
  };
  for (const Case& c : cases) {
    ReportHarness h;
    // Growing the file gives it the size of the wanted number of records without writing them:
    // 40000 customers of 302 bytes are 12,080,000 bytes, filled with zeros. The limit is tested on
    // both sides, 32767 passing and 32768 not.
    std::filesystem::resize_file(h.dir.Path() / "DATA/TRANS.CAT",
                                 static_cast<uintmax_t>(c.categories) * kTransCatRecordLength);
    std::filesystem::resize_file(h.dir.Path() / "DATA/CUSTOMER.MAS",
                                 static_cast<uintmax_t>(c.customers) * kCustomerRecordLength);
    test::Hooked u(h);
    std::vector<std::string> seen;
    for (size_t k = 0; k < c.named.size(); ++k) u.terminal.Press("x");
    u.terminal.at = 1;  // the screen at each key wait
    // The action sets itself for the following key each time it runs, so row 7 is recorded at one
    // key wait after another. The list can therefore be longer than the list of notices.
    u.terminal.action = [&] {
      seen.push_back(u.con.RowText(7));
      u.terminal.at = u.terminal.read + 1;
    };
    EXPECT_THROW(ReportsMenu(u.ctx), ScriptExhausted) << c.categories << " " << c.customers;
    // The order matters: when both files are too large, TRANS.CAT is named first and CUSTOMER.MAS
    // after its key.
    for (size_t k = 0; k < c.named.size(); ++k) {
      ASSERT_LT(k, seen.size());
      const std::string line = "File " + c.named[k] + " Too Large (over 32767 records)!";
      const int col = CentreColumn(line);
      EXPECT_EQ(seen[k].substr(static_cast<size_t>(col - 1), line.size()), line);
    }
    // One bell for each notice, and none when both files are within the limit.
    EXPECT_EQ(u.terminal.Bells(), static_cast<int>(c.named.size()));
    EXPECT_EQ(u.con.Text(5, 34, 12), "REPORTS MENU") << u.con.RowText(7);
  }
}

}  // namespace
}  // namespace relk
