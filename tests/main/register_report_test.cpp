/*
 * Runs BillingRegisterReport on small register files and compares the printed bytes or the screen
 * with expected text. The report copies each register line unchanged and adds up four amounts cut
 * from fixed columns, which it prints as totals at the end. Register writes the file as JAN90.REG,
 * and the scripted keys pick it by name, choose the destination and confirm the paper.
 * RegisterLine, Header and Totals share the same amount columns and have to change together.
 */
#include <gtest/gtest.h>

#include "main/billing_register.h"
#include "main/traits.h"
#include "tests/support/harness.h"
#include "tests/support/print_lines.h"

namespace relk {
namespace {

using test::Cols;
using test::Harness;
using test::Lines;

// A register line as the receivables program writes it.
std::string RegisterLine(int ref, std::string_view id, std::string_view prev, std::string_view pay,
                         std::string_view chg, std::string_view billed) {
  // Amounts are passed as text, not numbers, so that a test can plant malformed ones. They start
  // in columns 35, 46, 57 and 68.
  return Cols({{3, std::to_string(ref)},
               {11, "12/24/89"},
               {21, id},
               {35, prev},
               {46, pay},
               {57, chg},
               {68, billed}});
}

struct Register : Harness {
  Register() : Harness(RelkTraits()) {
    SystemRecord r = test::SampleSystemRecord();
    r.DATAPATH = "DATA\\";
    UseSettings(r);
    rc.today = "12/24/89";
  }
  // The name must match both the "jan90" typed at the file prompt and the path expected in Header.
  void Store(const std::vector<std::string>& lines) { dir.Write("DATA/JAN90.REG", Lines(lines)); }
  ReportContext rc;
};

// Five lines with the blank ones. The word is followed by a blank of its own and one added here,
// so a single-digit page reads "Page  1".
std::string Header(std::string_view word, int page) {
  return Lines(
      {Cols({{28, "BILLING REGISTER REPORT"}}),
       Cols({{5, "12/24/89"}, {33, "DATA\\JAN90.REG"}, {69, word}}) + " " + std::to_string(page),
       "",
       Cols({{1, "  REF       DATE"},
             {21, "CUS ID"},
             {35, "PREV BAL    PAYMENTS   CHARGES     BILLED"}}),
       ""});
}

std::string Totals(std::string_view prev, std::string_view pay, std::string_view chg,
                   std::string_view billed) {
  return Lines({Cols({{35, "---------"}, {46, "---------"}, {57, "---------"}, {68, "---------"}}),
                Cols({{26, "Totals:"}, {35, prev}, {46, pay}, {57, chg}, {68, billed}})});
}

TEST(RegisterReport, PrinterBytesAndColumnTotals) {
  Register h;
  // Amounts count as far as they can be read as numbers: "12.5abc" adds 12.50, ".75   9" adds
  // 0.75, and a lone "-" or a row of X adds 0. The first column is thus 120.00 - 300.50 + 12.50 =
  // -168.00, and the third is 25.00 - 10.25 + 0.75 = 15.50. Every line is still printed as it
  // stands, the empty one too.
  const std::vector<std::string> lines = {
      "REGISTER OF 12/24/89",  // shorter than 35 characters: adds nothing
      RegisterLine(101, "A100", "    120.00", "     50.00", "     25.00", "     95.00"),
      RegisterLine(102, "B 200", "   -300.50", "      0.00", "    -10.25", "   -310.75"),
      std::string(80, 'X'),  // a line full of non-numbers
      RegisterLine(103, "C300", "12.5abc", "  +1.25", "   .75   9", "-"),
      "",
  };
  h.Store(lines);
  h.terminal.Type("jan90\r\rx");  // file, printer, paper aligned
  BillingRegisterReport(h.ctx, h.rc);
  std::string expected = Header("Page ", 1) + Lines(lines) +
                         Totals(" -168.00", "   51.25", "   15.50", " -215.75") + "\f\r\n";
  EXPECT_EQ(h.printer.Bytes(), expected);
  EXPECT_EQ(h.At(7, 24, 32), "PRINTING BILLING REGISTER REPORT");
  EXPECT_TRUE(h.terminal.ScriptDone());
}

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines;
  // Each line adds 1.00 to the first column and -1.00 to the last, so the totals give the number
  // of lines read. A line lost or counted twice at a page break would show there.
  for (int i = 1; i <= n; ++i) lines.push_back(RegisterLine(i, "A1", "1.00", "", "", "-1"));
  return lines;
}

TEST(RegisterReport, FiftyOneLinesToAPrintedPage) {
  // 51 lines: the form feed after the 51st; the totals follow on the new
  // page without a header, and no form feed ends the report.
  Register h;
  std::vector<std::string> lines = Numbered(51);
  h.Store(lines);
  h.terminal.Type("jan90\r\rx");
  BillingRegisterReport(h.ctx, h.rc);
  // The form feed at a full page stands without a line end, unlike the closing one.
  EXPECT_EQ(h.printer.Bytes(), Header("Page ", 1) + Lines(lines) + "\f" +
                                   Totals("   51.00", "    0.00", "    0.00", "  -51.00"));

  // 52 lines: the 52nd on page 2 under its header, then the closing form feed.
  Register g;
  lines = Numbered(52);
  g.Store(lines);
  g.terminal.Type("jan90\r\rx");
  BillingRegisterReport(g.ctx, g.rc);
  std::vector<std::string> first(lines.begin(), lines.begin() + 51);
  // The header belongs to the first line of a page, not to the break itself, which is why page 2
  // has one here and the totals alone do not. The sums run on over the break.
  EXPECT_EQ(g.printer.Bytes(),
            Header("Page ", 1) + Lines(first) + "\f" + Header("Page ", 2) + Lines({lines[51]}) +
                Totals("   52.00", "    0.00", "    0.00", "  -52.00") + "\f\r\n");
}

TEST(RegisterReport, SeventeenLinesToAScreenAndEscapeGoesOn) {
  Register h;
  std::vector<std::string> lines = Numbered(18);
  h.Store(lines);
  h.terminal.Type("jan90\rS\r");
  // No key is left for the pause, so the first screen stays as it was for the checks below: five
  // header rows, then 17 lines on rows 6 to 22.
  EXPECT_THROW(BillingRegisterReport(h.ctx, h.rc), ScriptExhausted);  // first pause
  EXPECT_EQ(h.At(1, 28, 23), "BILLING REGISTER REPORT");
  EXPECT_EQ(h.Fg(1, 28), h.ctx.colours.heading);
  EXPECT_EQ(h.At(2, 69, 9), "Screen  1");
  EXPECT_EQ(h.At(4, 21, 6), "CUS ID");
  EXPECT_EQ(h.At(6, 1, 69), lines[0]);
  EXPECT_EQ(h.Fg(6, 3), h.ctx.colours.text);
  EXPECT_EQ(h.At(22, 1, 69), lines[16]);
  EXPECT_EQ(h.Row(23), std::string(80, ' '));
  EXPECT_EQ(h.At(25, 1, 19), "Key to CONTINUE ...");

  // Escape at the pause: the report goes on to the second screen.
  Register g;
  g.Store(lines);
  g.terminal.Type("jan90\rS\r");
  // Here Escape counts as any other key, whereas the customer listing ends at such a pause.
  g.terminal.Press(keys::kEscape);
  EXPECT_THROW(BillingRegisterReport(g.ctx, g.rc), ScriptExhausted);  // closing pause
  EXPECT_EQ(g.At(2, 69, 9), "Screen  2");
  EXPECT_EQ(g.At(6, 1, 69), lines[17]);
  // The totals follow directly below the only line of the second screen.
  EXPECT_EQ(g.At(7, 35, 9), "---------");
  EXPECT_EQ(g.At(8, 26, 17), "Totals:     18.00");
  EXPECT_EQ(g.At(25, 1, 19), "Key to CONTINUE ...");
}

// The receivables program writes one line of 77 characters per billed
// customer, and a billing may take every customer there is: a register
// longer than 32 767 records of the picker's count opens and prints.
TEST(RegisterReport, RegisterOfABillingOfManyCustomersPrints) {
  Register h;
  std::vector<std::string> lines;
  for (int i = 1; i <= 25000; ++i)
    lines.push_back(RegisterLine(i, "A1", "      1.00", "      0.00", "      0.00", "      1.00"));
  // Makes sure the data is large enough to matter: 77 characters and a two-byte line end are 79
  // bytes, times 25000 is 1,975,000, and divided by 60 gives 32,916.
  ASSERT_GT(Lines(lines).size() / 60, 32767u);
  h.Store(lines);
  h.terminal.Type("jan90\r\rx");
  BillingRegisterReport(h.ctx, h.rc);
  EXPECT_TRUE(h.terminal.ScriptDone()) << h.Dump();
  const std::string& printed = h.printer.Bytes();
  EXPECT_NE(printed.find(lines.back()), std::string::npos);
  const size_t totals = printed.rfind("Totals:");
  ASSERT_NE(totals, std::string::npos);
  // The search starts at the totals, so the amount cannot come from a register line. 25000 lines
  // of 1.00 must all have been added.
  EXPECT_NE(printed.find("25000.00", totals), std::string::npos);
}

TEST(RegisterReport, EmptyFilePrintsOnlyTheTotals) {
  Register h;
  h.Store({});
  h.terminal.Type("jan90\r\rx");
  BillingRegisterReport(h.ctx, h.rc);
  // With no line to print there is no header, and no form feed closes the report.
  EXPECT_EQ(h.printer.Bytes(), Totals("    0.00", "    0.00", "    0.00", "    0.00"));

  Register s;
  s.Store({});
  s.terminal.Type("jan90\rS\r");
  // Even with nothing listed, the screen version waits for a key at the end.
  EXPECT_THROW(BillingRegisterReport(s.ctx, s.rc), ScriptExhausted);
  EXPECT_EQ(s.At(1, 35, 9), "---------");
  EXPECT_EQ(s.At(2, 26, 17), "Totals:      0.00");
  EXPECT_EQ(s.At(25, 1, 19), "Key to CONTINUE ...");
}

TEST(RegisterReport, EscapesPrintNothing) {
  // The prefixes stop at the file prompt, the destination and the paper alignment, so even the
  // last Escape comes before the first printed byte.
  for (std::string_view keysBefore : {"", "jan90\r", "jan90\r\r"}) {
    Register g;
    g.Store(Numbered(2));
    g.terminal.Type(keysBefore);
    g.terminal.Press(keys::kEscape);
    BillingRegisterReport(g.ctx, g.rc);
    EXPECT_EQ(g.printer.Bytes(), "") << keysBefore;
    EXPECT_TRUE(g.terminal.ScriptDone()) << keysBefore;
  }
}

// A file system whose register files vanish once they have been picked.
struct VanishingFs : FileSystem {
  using FileSystem::FileSystem;
  // Reading fails for register files alone; the file remains in the directory, so it can still be
  // picked, and other names are read as usual.
  std::optional<std::string> ReadAll(std::string_view name) const override {
    if (name.ends_with(".REG")) return std::nullopt;
    return FileSystem::ReadAll(name);
  }
};

TEST(RegisterReport, FileThatVanishedAfterThePickIsReported) {
  Register h;
  h.Store(Numbered(2));
  VanishingFs fs{h.dir.Path()};
  // The harness's own context is tied to its own file system, so a second one is built on the same
  // console and printer. Settings and colours were applied to the first and must be copied, or the
  // report would lack the data path.
  Context ctx(h.con, h.printer, fs, h.clock, h.launcher, RelkTraits());
  ctx.settings = h.ctx.settings;
  ctx.colours = h.ctx.colours;
  // The x confirms the paper and the k answers the message: the missing file is noticed after the
  // last prompt, before anything is printed.
  h.terminal.Type("jan90\r\rxk");
  BillingRegisterReport(ctx, h.rc);
  EXPECT_EQ(h.printer.Bytes(), "");
  EXPECT_EQ(h.At(7, 15, 47), "File For Report Not Found!  Key to CONTINUE ...");
  EXPECT_TRUE(h.terminal.ScriptDone());
}

}  // namespace
}  // namespace relk
