// A month billed on a real terminal: the demo installation's March,
// entered and waiting, posted and billed in one go from RELK's option 1;
// then RELK's billing register (4), billing summary (5), year-to-date
// summary (6) and customer list (3) on the printer stream agree with each
// other, with the billing files and with the statements; relk-pdf turns the
// statement file into a PDF that reads back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/billing_files.h"
#include "common/customer_file.h"
#include "common/numbers.h"
#include "platform/filesystem.h"
#include "receivables/billing.h"
#include "tests/e2e/command.h"
#include "tests/e2e/tty.h"
#include "tests/support/harness.h"

namespace relk::test {
namespace {

// The bytes the printer stream received since `from` bytes.
std::string PrintedSince(const TempDir& dir, size_t from) {
  const std::string all = dir.Read("PRINTED.PRN");
  return all.size() > from ? all.substr(from) : std::string();
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(BillingOnTerminal, MarchPostedAndBilledThenTheReportsAgree) {
  TempDir dir;
  ASSERT_TRUE(WriteDemoInstallation(dir.Path()));
  const std::filesystem::path printed = dir.Path() / "PRINTED.PRN";
  Tty tty(dir.Path(), "RELK", PrinterTo(printed));
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  Answer(tty, "1");
  ASSERT_TRUE(WaitReceivablesMenu(tty)) << tty.Dump();
  // February's billing may still be voided: nothing is posted since.
  EXPECT_EQ(tty.Text(19, 19, 21), "9 - Void Last Billing");

  // Bill March at its end, its file posted inside the billing.
  Answer(tty, "4");
  ASSERT_TRUE(tty.WaitFor("Billing Date: ")) << tty.Dump();
  Answer(tty, "03/31/90");
  ASSERT_TRUE(tty.WaitFor("Name of Transaction Data File (ENTER for Directory): ")) << tty.Dump();
  Answer(tty, "MAR90");
  ASSERT_TRUE(tty.WaitFor("Name for the Billing Register and Summary: ")) << tty.Dump();
  Answer(tty, "MAR90");
  ASSERT_TRUE(tty.WaitFor("Print Statements (Y or N): Y")) << tty.Dump();
  Answer(tty, "");
  ASSERT_TRUE(tty.WaitFor("Customers to Bill:")) << tty.Dump();
  EXPECT_TRUE(Has(tty.Row(12), "Transactions to Post:")) << tty.Dump();
  // The lists a screen at a time, then the question.
  for (int pages = 0; pages < 20; ++pages) {
    ASSERT_TRUE(tty.WaitUntil(
        [&] {
          return Has(tty.Row(25), "Key to CONTINUE ...") ||
                 Has(tty.Row(24), "Bill These Customers (Y or N): N");
        },
        "a pause or the question"))
        << tty.Dump();
    if (Has(tty.Row(24), "Bill These Customers (Y or N): N")) break;
    tty.Keys("Space");
    ASSERT_TRUE(tty.WaitUntil([&] { return !Has(tty.Row(25), "Key to CONTINUE ..."); },
                              "the next list page"))
        << tty.Dump();
  }
  Answer(tty, "Y");
  ASSERT_TRUE(tty.WaitFor("Align Paper and press key when ready ...")) << tty.Dump();
  tty.Keys("Space");
  ASSERT_TRUE(tty.WaitFor("MAR90 Billed: ")) << tty.Dump();
  tty.Keys("Space");
  ASSERT_TRUE(WaitReceivablesMenu(tty)) << tty.Dump();
  const std::string statements = PrintedSince(dir, 0);

  // RELK's reports 4, 5, 6 and 3, each to the printer stream.
  Answer(tty, "0");
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  Answer(tty, "4");
  ASSERT_TRUE(WaitReportsMenu(tty)) << tty.Dump();
  size_t seen = statements.size();
  auto report = [&](const std::string& option, const std::vector<std::string>& answers) {
    Answer(tty, option);
    for (const std::string& a : answers) {
      EXPECT_TRUE(tty.WaitUntil([&] { return tty.CursorVisible(); }, "a prompt")) << tty.Dump();
      Answer(tty, a);
    }
    EXPECT_TRUE(tty.WaitFor("Align Paper and press key when ready ...")) << tty.Dump();
    tty.Keys("Space");
    EXPECT_TRUE(WaitReportsMenu(tty)) << tty.Dump();
    std::string bytes = PrintedSince(dir, seen);
    seen += bytes.size();
    return bytes;
  };
  Answer(tty, "4");
  ASSERT_TRUE(tty.WaitFor("Name of Billing Register File (ENTER for Directory): ")) << tty.Dump();
  Answer(tty, "MAR90");
  ASSERT_TRUE(tty.WaitForAt(7, 10, "Output to Printer or Screen (P or S): P")) << tty.Dump();
  const std::string report4 = report("", {});
  ASSERT_TRUE(tty.WaitFor("REPORTS MENU"));
  Answer(tty, "5");
  ASSERT_TRUE(tty.WaitFor("Name of Billing Summary File (ENTER for Directory): ")) << tty.Dump();
  const std::string report5 = report("MAR90", {});
  const std::string report6 = report("6", {});
  Answer(tty, "3");
  ASSERT_TRUE(tty.WaitForAt(7, 10, "Output to Printer or Screen (P or S): P")) << tty.Dump();
  Answer(tty, "");
  ASSERT_TRUE(tty.WaitFor("Starting Customer: ")) << tty.Dump();
  Answer(tty, "");
  ASSERT_TRUE(tty.WaitFor("Ending Customer: ")) << tty.Dump();
  const std::string report3 = report("", {});
  tty.Keys("Escape");
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitExited());
  EXPECT_EQ(tty.ExitStatus(), 0);

  // The statements printed are the statement file.
  FileSystem fs(dir.Path());
  ASSERT_TRUE(dir.Has("MAR90.STM"));
  EXPECT_EQ(statements, dir.Read("MAR90.STM"));

  // Report 4 totals the register's four columns.
  auto lines = ReadRegisterLines(fs, "MAR90.REG");
  ASSERT_TRUE(lines && !lines->empty());
  std::array<double, 4> columns{};
  for (const BillingRegisterLine& l : *lines) {
    columns[0] += l.previous;
    columns[1] += l.payments;
    columns[2] += l.charges;
    columns[3] += l.billed;
    EXPECT_NEAR(l.billed, l.previous - l.payments + l.charges, 0.005) << l.text;
  }
  EXPECT_TRUE(Has(report4, "Totals:")) << report4;
  for (double total : columns) EXPECT_TRUE(Has(report4, FormatMask(total, "#####.##"))) << total;

  // Report 5 prints MAR90.BSM; its charges and payments are the register's.
  auto bsm = ReadBillingSummary(fs, "MAR90.BSM");
  ASSERT_TRUE(bsm);
  double charges = 0;
  for (size_t i = 6; i < 22; ++i) charges += bsm->totals[i];
  EXPECT_NEAR(charges, columns[2], 0.005);
  EXPECT_NEAR(-(bsm->totals[0] + bsm->totals[5] + bsm->totals[22]), columns[1], 0.005);
  for (double t : bsm->totals) {
    if (t != 0) {
      EXPECT_TRUE(Has(report5, FormatMask(t, "#######.##"))) << t;
    }
  }

  // Report 6 prints RELK.SUM: the three billings of the year.
  auto ytd = ReadBillingSummary(fs, "RELK.SUM");
  auto jan = ReadBillingSummary(fs, "JAN90.BSM");
  auto feb = ReadBillingSummary(fs, "FEB90.BSM");
  ASSERT_TRUE(ytd && jan && feb);
  for (size_t i = 0; i < 23; ++i) {
    EXPECT_NEAR(ytd->totals[i], jan->totals[i] + feb->totals[i] + bsm->totals[i], 0.005) << i + 1;
    if (ytd->totals[i] != 0) {
      EXPECT_TRUE(Has(report6, FormatMask(ytd->totals[i], "#######.##"))) << i + 1;
    }
  }

  // Report 3: every customer billed owes what its register line billed,
  // and its statement shows it as the amount due.
  CustomerFile customers(fs, "CUSTOMER.MAS");
  const int count = customers.Count().count;
  int checked = 0;
  for (int n = 1; n <= count; ++n) {
    CustomerRecord c = *customers.Read(n);
    const double owed = RoundToCents(c.PASTDUE + c.BALANCE + c.CHARGES);
    EXPECT_TRUE(Has(report3, "Total   : " + FormatMask(owed, "#####.##"))) << c.TID;
    for (const BillingRegisterLine& l : *lines) {
      if (l.text.size() < 32 || TrimRight(l.text.substr(20, 12)) != TrimRight(c.TID)) continue;
      EXPECT_NEAR(l.billed, owed, 0.005) << c.TID;
      const int number = std::stoi(l.text.substr(0, 20));
      ReprintResult one = ReprintStatements(fs, "MAR90.STM", number, number);
      ASSERT_TRUE(one.ok);
      EXPECT_TRUE(Has(one.bytes, TrimRight(c.NAME))) << c.TID;
      if (owed > 0) {
        EXPECT_TRUE(Has(one.bytes, TrimBlanks(FormatMask(owed, "#######.##")))) << c.TID;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);

  // relk-pdf turns the statements into a PDF that reads back.
  const std::filesystem::path pdf = BinDir() / "relk-pdf";
  if (!std::filesystem::exists(pdf)) GTEST_SKIP() << "relk-pdf is not built";
  CommandResult r = RunCommand({pdf.string(), "-o", (dir.Path() / "MAR90.pdf").string(),
                                (dir.Path() / "MAR90.STM").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(dir.Has("MAR90.pdf"));
  EXPECT_EQ(dir.Read("MAR90.pdf").substr(0, 5), "%PDF-");
  CommandResult text =
      RunCommand({"pdftotext", "-layout", (dir.Path() / "MAR90.pdf").string(), "-"});
  if (text.status != 0) GTEST_SKIP() << "pdftotext cannot read it back here";
  EXPECT_TRUE(Has(text.out, "Harbor Supply Company")) << text.out.substr(0, 2000);
  CustomerRecord first = *customers.Read(1);
  EXPECT_TRUE(Has(text.out, TrimRight(first.NAME)));
}

}  // namespace
}  // namespace relk::test
