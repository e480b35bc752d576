// RELKARM3 on a real terminal: from RELK's option 1, a charge and a payment
// entered and posted, then RELK's reports 1, 3 and 8 on the printer stream
// show them.
#include <string>

#include "common/system_file.h"
#include "tests/e2e/tty.h"
#include "tests/receivables/receivables_fixture.h"
#include "tests/support/harness.h"

namespace relk::test {
namespace {

TEST(ReceivablesOnTerminal, EnterAChargeAndAPaymentPostThemAndTheReportsShowThem) {
  TempDir dir;
  dir.Write("RELK.SYS", EncodeSystemRecord(SampleSystemRecord()));
  dir.Write("TRANS.CAT", FileOf(StandardCategories()));
  dir.Write("SUMMARY.CAT", StandardSummary());
  dir.Write("CUSTOMER.MAS", FileOf(StandardCustomers()));
  const std::filesystem::path printed = dir.Path() / "PRINTED.PRN";
  Tty tty(dir.Path(), "RELK", PrinterTo(printed));
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  Answer(tty, "1");
  ASSERT_TRUE(WaitReceivablesMenu(tty)) << tty.Dump();
  EXPECT_EQ(tty.Text(14, 19, 28), "6 - Customer Account Inquiry");

  // Two widgets to ACME (25.00 and 1.50 tax), then its payment of 80.00.
  Answer(tty, "1");
  ASSERT_TRUE(tty.WaitFor("Name of Transaction Data File (ENTER for Directory): ")) << tty.Dump();
  Answer(tty, "dec");
  ASSERT_TRUE(tty.WaitFor("DEC.TRN  Transaction 1")) << tty.Dump();
  for (const char* a : {"ACME", "", "1", "", "2", "", "", "", "", ""}) Answer(tty, a);
  ASSERT_TRUE(tty.WaitFor("DEC.TRN  Transaction 2")) << tty.Dump();
  for (const char* a : {"ACME", "", "3", "", "", "80", "", "1234", ""}) Answer(tty, a);
  ASSERT_TRUE(tty.WaitFor("DEC.TRN  Transaction 3")) << tty.Dump();
  ASSERT_TRUE(
      tty.WaitUntil([&] { return tty.CursorRow() == 5 && tty.CursorCol() == 21; }, "the ID prompt"))
      << tty.Dump();
  tty.Keys("Escape");
  ASSERT_TRUE(WaitReceivablesMenu(tty)) << tty.Dump();
  EXPECT_EQ(dir.Read("DEC.TRN").size(), 2 * 117u);

  // Post them, without a journal.
  Answer(tty, "3");
  ASSERT_TRUE(tty.WaitFor("Name of Transaction Data File (ENTER for Directory): ")) << tty.Dump();
  Answer(tty, "DEC");
  ASSERT_TRUE(tty.WaitFor("Print a Posting Journal (Y or N): Y")) << tty.Dump();
  EXPECT_EQ(tty.Text(6, 5, 44), "Transactions:                  2           2");
  EXPECT_EQ(tty.Text(7, 5, 44), "Charges:                   26.50       26.50");
  EXPECT_EQ(tty.Text(8, 5, 44), "Payments:                  80.00       80.00");
  Answer(tty, "N");
  ASSERT_TRUE(tty.WaitFor("Post These Transactions (Y or N): N")) << tty.Dump();
  Answer(tty, "Y");
  ASSERT_TRUE(tty.WaitFor("2 Transactions Posted ... key to CONTINUE")) << tty.Dump();
  tty.Keys("Space");
  ASSERT_TRUE(WaitReceivablesMenu(tty)) << tty.Dump();

  // Back to RELK and its reports, each to the printer stream.
  Answer(tty, "0");
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  Answer(tty, "4");
  ASSERT_TRUE(WaitReportsMenu(tty)) << tty.Dump();

  Answer(tty, "1");  // transactions as entered
  ASSERT_TRUE(tty.WaitFor("Name of Transaction Data File (ENTER for Directory): ")) << tty.Dump();
  Answer(tty, "DEC");
  ASSERT_TRUE(tty.WaitFor("SELECT TRANSACTION PRINT RANGES")) << tty.Dump();
  ASSERT_TRUE(tty.WaitUntil([&] { return tty.CursorRow() == 18 && tty.CursorCol() == 52; },
                            "the line prompt of the print ranges"))
      << tty.Dump();
  Answer(tty, "");
  ASSERT_TRUE(tty.WaitForAt(7, 10, "Output to Printer or Screen (P or S): P")) << tty.Dump();
  Answer(tty, "");
  ASSERT_TRUE(tty.WaitFor("Align Paper and press key when ready ...")) << tty.Dump();
  tty.Keys("Space");
  ASSERT_TRUE(WaitReportsMenu(tty)) << tty.Dump();
  const std::string report1 = dir.Read("PRINTED.PRN");

  Answer(tty, "3");  // the customer master list
  ASSERT_TRUE(tty.WaitForAt(7, 10, "Output to Printer or Screen (P or S): P")) << tty.Dump();
  Answer(tty, "");
  ASSERT_TRUE(tty.WaitFor("Starting Customer: ")) << tty.Dump();
  Answer(tty, "");
  ASSERT_TRUE(tty.WaitFor("Ending Customer: ")) << tty.Dump();
  Answer(tty, "");
  ASSERT_TRUE(tty.WaitFor("Align Paper and press key when ready ...")) << tty.Dump();
  tty.Keys("Space");
  ASSERT_TRUE(WaitReportsMenu(tty)) << tty.Dump();
  const std::string report3 = dir.Read("PRINTED.PRN").substr(report1.size());

  Answer(tty, "8");  // the summary categories
  ASSERT_TRUE(tty.WaitFor("Align Paper and press key when ready ...")) << tty.Dump();
  tty.Keys("Space");
  ASSERT_TRUE(WaitReportsMenu(tty)) << tty.Dump();
  const std::string report8 = dir.Read("PRINTED.PRN").substr(report1.size() + report3.size());

  tty.Keys("Escape");
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitExited());
  EXPECT_EQ(tty.ExitStatus(), 0);

  // Report 1: both transactions, posted ("P"), the payment sign-reversed
  // on its line; the summary page with the charge, the tax and the payment.
  EXPECT_NE(report1.find("WIDGETS"), std::string::npos) << report1;
  EXPECT_NE(report1.find(" P ACME"), std::string::npos) << report1;
  EXPECT_NE(report1.find("PAYMENT"), std::string::npos) << report1;
  EXPECT_NE(report1.find("   25.00"), std::string::npos) << report1;
  EXPECT_NE(report1.find("   80.00"), std::string::npos) << report1;
  EXPECT_NE(report1.find("1.50"), std::string::npos) << report1;
  // Report 3: ACME owes 150.00 + 26.50 - 80.00, paid 80.00 by check 1234.
  EXPECT_NE(report3.find("Acme Hardware"), std::string::npos) << report3;
  EXPECT_NE(report3.find("96.50"), std::string::npos) << report3;
  EXPECT_NE(report3.find("26.50"), std::string::npos) << report3;
  EXPECT_NE(report3.find("1234"), std::string::npos) << report3;
  // Report 8: the summary amounts as stored, payments and the income side
  // negative.
  EXPECT_NE(report8.find("-80.00"), std::string::npos) << report8;
  EXPECT_NE(report8.find("-25.00"), std::string::npos) << report8;
  EXPECT_NE(report8.find("25.00"), std::string::npos) << report8;
  EXPECT_NE(report8.find("-1.50"), std::string::npos) << report8;
}

}  // namespace
}  // namespace relk::test
