/*
 * Checks SummaryReport from end to end for its three kinds. Each test scripts the keys beforehand,
 * runs the report once, then compares the printer's bytes, the message on row 7 and sometimes the
 * files left behind. Pages that print are compared whole with text rebuilt by a shared builder,
 * while the two group totals are given as literal text so that the report's adding is checked
 * separately. The last two tests swap in a file system or a printer that fails.
 */
#include <gtest/gtest.h>

#include "common/billing_files.h"
#include "common/codec.h"
#include "common/numbers.h"
#include "main/summary_reports.h"
#include "main/traits.h"
#include "tests/support/harness.h"
#include "tests/support/print_lines.h"

namespace relk {
namespace {

using test::Cols;
using test::Harness;

// Each test builds its own instance, so files, screen and printer output never carry over from one
// test to the next.
struct Summary : Harness {
  Summary() : Harness(RelkTraits()) {
    SystemRecord r = test::SampleSystemRecord();
    // The trailing backslash matters: the report's name for the file is DATA\RELK.SUM, which the
    // tests reach through dir as DATA/RELK.SUM.
    r.DATAPATH = "DATA\\";
    UseSettings(r);
    rc.today = "12/24/89";
    const char* names[] = {"PAYMENTS",  "TAXABLE SALES",   "TAX EXEMPT SALES",
                           "SALES TAX", "SERVICE CHARGES", "APPLIED CREDITS"};
    // All 23 slots get a 20-character title, blank where no name is given; slots 6 and 22 are then
    // overwritten.
    for (size_t i = 0; i < 23; ++i) rc.summaryTitles[i] = PadTo(i < 6 ? names[i] : "", 20);
    rc.summaryTitles[6] = PadTo("FREIGHT", 20);
    rc.summaryTitles[22] = PadTo("CREDITS", 20);
    // Writing a placeholder makes the DATA directory exist, which the report needs before it can
    // create a missing summary file there.
    dir.Write("DATA/.keep", "");
  }
  ReportContext rc;
};

// The page of a summary report for the given title, headings and totals.
std::string Page(std::string_view title, int titleColumn, const char* const headings[3],
                 const std::array<double, 23>& totals, const std::array<std::string, 23>& titles,
                 const char* incomeTotal, const char* chargeTotal) {
  std::vector<std::string> l = {"",
                                Cols({{titleColumn, title}}),
                                Cols({{30, "Harbor Supply Company"}}),
                                Cols({{36, "12/24/89"}}),
                                "",
                                ""};
  auto category = [&](int i) {
    // Pads one-digit numbers so the titles line up: " 7. " is as wide as "10. ".
    std::string n = (i < 10 ? " " : "") + std::to_string(i) + ". ";
    return Cols({{20, n + titles[static_cast<size_t>(i - 1)]},
                 {50, FormatMask(totals[static_cast<size_t>(i - 1)], "#######.##")}});
  };
  l.push_back(Cols({{10, headings[0]}}));
  for (int i = 1; i <= 6; ++i) l.push_back(category(i));
  l.push_back(Cols({{50, "----------"}}));
  l.push_back(Cols({{20, "TOTAL INCOME:"}, {50, incomeTotal}}));
  l.insert(l.end(), {"", "", Cols({{10, headings[1]}})});
  for (int i = 7; i <= 22; ++i) l.push_back(category(i));
  l.push_back(Cols({{50, "----------"}}));
  l.push_back(Cols({{20, "TOTAL CHARGES:"}, {50, chargeTotal}}));
  // Category 23 stands alone under the third heading and is in neither total.
  l.insert(l.end(), {"", "", Cols({{10, headings[2]}}), category(23)});
  std::string out;
  for (const std::string& s : l) out += s + "\r\n";
  return out + "\f\r\n";
}

const char* const kFileHeadings[3] = {"INCOME:", "CHARGES:", "CREDITS:"};
const char* const kCategoryHeadings[3] = {
    "INCOME CATEGORIES:", "CHARGE CATEGORIES:", "CREDIT CATEGORY:"};

TEST(SummaryReports, SummaryCategoriesPrintTheStoredTotals) {
  Summary h;
  for (size_t i = 0; i < 23; ++i) h.rc.summaryAmounts[i] = static_cast<double>(i + 1) * 10;
  h.rc.summaryAmounts[0] = -12.5;
  // Makes the charges 70 + ... + 210 = 2100 plus 1234567.891, which prints as 1236667.89 and fills
  // all ten places of the mask.
  h.rc.summaryAmounts[21] = 1234567.891;
  h.rc.totals.fill(999);  // what a transaction report left behind
  h.terminal.Type("x");
  SummaryReport(h.ctx, h.rc, SummaryReportKind::kSummaryCategories);
  // Income: -12.5 + 20 + ... + 60; charges: 70 + ... + 210 + 1234567.891.
  EXPECT_EQ(h.printer.Bytes(),
            Page("SUMMARY CATEGORIES REPORT", 28, kCategoryHeadings, h.rc.summaryAmounts,
                 h.rc.summaryTitles, "    187.50", "1236667.89"));
  EXPECT_NE(h.printer.Bytes().find("    -12.50\r\n"), std::string::npos);
  // The report copies the stored amounts over whatever totals held, so the 999s must be gone
  // afterwards.
  EXPECT_EQ(h.rc.totals, h.rc.summaryAmounts);
  // The expected column follows (80 - length) / 2, rounded down: 34 characters give 23, and the 22
  // and 23 characters of the file messages below give 29 and 28.
  EXPECT_EQ(h.At(7, 23, 34), "PRINTING SUMMARY CATEGORIES REPORT");
  EXPECT_TRUE(h.terminal.ScriptDone());
}

TEST(SummaryReports, YearToDateCreatesAMissingFileAndPrintsZeros) {
  Summary h;
  h.terminal.Type("x");
  SummaryReport(h.ctx, h.rc, SummaryReportKind::kYearToDate);
  std::array<double, 23> zeros{};
  EXPECT_EQ(h.printer.Bytes(), Page("YEAR TO DATE SUMMARY", 30, kFileHeadings, zeros,
                                    h.rc.summaryTitles, "      0.00", "      0.00"));
  EXPECT_TRUE(h.dir.Has("DATA/RELK.SUM"));
  // The file is created empty; printing zeros does not write a record of zeros.
  EXPECT_EQ(h.dir.Read("DATA/RELK.SUM"), "");
  EXPECT_EQ(h.At(7, 29, 22), "PRINTING DATA\\RELK.SUM");
}

TEST(SummaryReports, YearToDateReadsRecordOne) {
  Summary h;
  BillingSummaryRecord r;
  // Income is -(0 + ... + 5) = -15 and charges are -(6 + ... + 21) = -216, so a category counted
  // in the wrong group changes both totals.
  for (size_t i = 0; i < 23; ++i) r.totals[i] = -static_cast<double>(i);
  BillingSummaryRecord second;
  // Fives would show up in the page if the second record were read or added in.
  second.totals.fill(5);
  h.dir.Write("DATA/RELK.SUM", EncodeBillingSummary(r) + EncodeBillingSummary(second));
  h.terminal.Type("x");
  SummaryReport(h.ctx, h.rc, SummaryReportKind::kYearToDate);
  EXPECT_EQ(h.printer.Bytes(), Page("YEAR TO DATE SUMMARY", 30, kFileHeadings, r.totals,
                                    h.rc.summaryTitles, "    -15.00", "   -216.00"));
}

TEST(SummaryReports, ShortSummaryFileGivesZeros) {
  Summary h;
  BillingSummaryRecord r;
  r.totals.fill(7.25);
  // A cut record counts as no record: none of the 7.25 values that fit in the first 100 bytes may
  // be printed.
  h.dir.Write("DATA/RELK.SUM", EncodeBillingSummary(r).substr(0, 100));
  h.terminal.Type("x");
  SummaryReport(h.ctx, h.rc, SummaryReportKind::kYearToDate);
  std::array<double, 23> zeros{};
  EXPECT_EQ(h.printer.Bytes(), Page("YEAR TO DATE SUMMARY", 30, kFileHeadings, zeros,
                                    h.rc.summaryTitles, "      0.00", "      0.00"));
  EXPECT_EQ(h.dir.Read("DATA/RELK.SUM").size(), 100u);  // left as it was
}

TEST(SummaryReports, BillingSummaryOfAPickedFile) {
  Summary h;
  BillingSummaryRecord r;
  r.totals[0] = 100.25;
  r.totals[3] = 6.01;
  r.totals[6] = -40;
  r.totals[22] = -12.5;
  BillingSummaryRecord second;
  second.totals.fill(1);
  h.dir.Write("DATA/DEC89.BSM", EncodeBillingSummary(r) + EncodeBillingSummary(second));
  // The name is typed in lower case without path or extension, and Enter ends it; x then answers
  // the paper prompt.
  h.terminal.Type("dec89\rx");
  SummaryReport(h.ctx, h.rc, SummaryReportKind::kBillingSummary);
  EXPECT_EQ(h.printer.Bytes(), Page("BILLING SUMMARY FOR DATA\\DEC89.BSM", 23, kFileHeadings,
                                    r.totals, h.rc.summaryTitles, "    106.26", "    -40.00"));
  EXPECT_NE(h.printer.Bytes().find(Cols({{20, "23. CREDITS"}, {50, "    -12.50"}}) + "\r\n"),
            std::string::npos);
  EXPECT_EQ(h.At(7, 28, 23), "PRINTING DATA\\DEC89.BSM");
}

TEST(SummaryReports, EscapesPrintNothing) {
  struct Case {
    SummaryReportKind kind;
    std::string_view keys;
  };
  for (Case c : {Case{SummaryReportKind::kBillingSummary, ""},
                 Case{SummaryReportKind::kBillingSummary, "dec89\r"},
                 Case{SummaryReportKind::kYearToDate, ""},
                 Case{SummaryReportKind::kSummaryCategories, ""}}) {
    Summary h;
    // An empty file is enough to be picked and to reach the paper prompt.
    h.dir.Write("DATA/DEC89.BSM", "");
    h.terminal.Type(c.keys);
    h.terminal.Press(keys::kEscape);
    SummaryReport(h.ctx, h.rc, c.kind);
    EXPECT_EQ(h.printer.Bytes(), "") << c.keys;
    EXPECT_TRUE(h.terminal.ScriptDone()) << c.keys;
    // Only Escape at the file name question leaves before the paper prompt is shown.
    if (c.kind != SummaryReportKind::kBillingSummary || !c.keys.empty()) {
      EXPECT_EQ(h.At(7, 10, 40), "Align Paper and press key when ready ...") << c.keys;
    }
  }
}

TEST(SummaryReports, UnreadableYearToDateFileIsReported) {
  Summary h;
  SystemRecord s = test::SampleSystemRecord();
  // No such directory exists, so the summary file can be neither read nor created.
  s.DATAPATH = "NODIR\\";
  h.UseSettings(s);
  h.terminal.Type("k");
  SummaryReport(h.ctx, h.rc, SummaryReportKind::kYearToDate);
  EXPECT_EQ(h.printer.Bytes(), "");
  // Only the first 21 characters of the message are compared, hence the cut file name.
  EXPECT_EQ(h.At(7, 15, 21), "Cannot Read NODIR\\REL");
  EXPECT_TRUE(h.terminal.ScriptDone());
}

}  // namespace
}  // namespace relk

namespace relk {
namespace {

// A file system on which billing summary files vanish once picked.
struct VanishingFs : FileSystem {
  using FileSystem::FileSystem;
  bool Exists(std::string_view name) const override {
    // The name is tested first, so only .BSM lookups are counted: the first gets the real answer,
    // later ones get false.
    if (name.ends_with(".BSM") && ++calls > 1) return false;
    return FileSystem::Exists(name);
  }
  // Mutable because Exists is const yet has to count.
  mutable int calls = 0;
};

TEST(SummaryReports, BillingSummaryThatVanishedIsReportedNotCreated) {
  Summary h;
  VanishingFs fs{h.dir.Path()};
  // A separate context is needed to use the other file system. It shares the harness's console and
  // printer, so h still sees the results, but settings and colours must be copied over.
  Context ctx(h.con, h.printer, fs, h.clock, h.launcher, RelkTraits());
  ctx.settings = h.ctx.settings;
  ctx.colours = h.ctx.colours;
  h.dir.Write("DATA/DEC89.BSM", "");
  h.terminal.Type("dec89\rk");
  SummaryReport(ctx, h.rc, SummaryReportKind::kBillingSummary);
  EXPECT_EQ(h.printer.Bytes(), "");
  EXPECT_EQ(h.At(7, 15, 47), "File For Report Not Found!  Key to CONTINUE ...");
  EXPECT_TRUE(h.terminal.ScriptDone());
}

}  // namespace
}  // namespace relk

namespace relk {
namespace {

// A printer that is out of paper.
struct RefusingPrinter : Printer {
  bool Write(std::string_view) override { return false; }
  // Succeeds, so that the refused Write is the only failure the report can notice.
  bool EndRun() override { return true; }
};

TEST(SummaryReports, APrinterThatRefusesIsReported) {
  Summary h;
  RefusingPrinter printer;
  Context ctx(h.con, printer, h.fs, h.clock, h.launcher, RelkTraits());
  ctx.settings = h.ctx.settings;
  ctx.colours = h.ctx.colours;
  // x starts the printing and k dismisses the error message.
  h.terminal.Type("xk");
  SummaryReport(ctx, h.rc, SummaryReportKind::kSummaryCategories);
  const std::string msg = "The printer did not take all the lines.  Key to CONTINUE ...";
  EXPECT_EQ(h.At(7, 10, static_cast<int>(msg.size())), msg);
  EXPECT_TRUE(h.terminal.ScriptDone());
}

}  // namespace
}  // namespace relk
