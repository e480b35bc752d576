// RELKCUS3 on a real terminal: started from RELK's option 3, a customer
// added there is seen by the other programs: RELK's master listing,
// RELKUTL3's labels and export, and RELKTCM3's bill-to check.
#include <string>

#include "common/customer_file.h"
#include "common/system_file.h"
#include "tests/e2e/tty.h"
#include "tests/support/harness.h"

namespace relk::test {
namespace {

// Gives only the fields this test depends on, as short unpadded text; the rest keep what
// CustomerRecord starts with. Both stored customers are active and differ in ID and name alone.
CustomerRecord Stored(const std::string& id, const std::string& name) {
  CustomerRecord c;
  c.TID = id;
  c.NAME = name;
  c.CITY = "AKRON";
  c.STATE = "OH";
  c.ZIP = "44308";
  c.EXEMPT = "N";
  c.ACTIVE = "A";
  return c;
}

// One RELK session runs through every step, so each section must leave its program and be back at
// the main menu before the next begins. A step that stops on another screen makes the later waits
// fail as well.
TEST(CustomersOnTerminal, ACustomerAddedInRelkcus3IsSeenByTheOtherPrograms) {
  TempDir dir;
  SystemRecord r = SampleSystemRecord();
  // DATAPATH is spelled with a backslash, while the test reaches the same folder on disk as DATA/.
  r.DATAPATH = "DATA\\";
  dir.Write("RELK.SYS", EncodeSystemRecord(r));
  // The master starts in ID order. BAKER sorts before MIDWAY 1 and ZED after it, so the new record
  // has to go in the middle and not at the end.
  dir.Write("DATA/CUSTOMER.MAS", EncodeCustomer(Stored("BAKER", "BAKER BROTHERS")) +
                                     EncodeCustomer(Stored("ZED", "ZED AND SONS")));
  Tty tty(dir.Path(), "RELK", PrinterTo(dir.Path() / "printed.prn"));

  // RELK option 3: RELKCUS3's menu.
  ASSERT_TRUE(WaitMainMenu(tty));
  EXPECT_EQ(tty.Text(17, 26, 24), "3 - Customer Maintenance");
  AnswerAt(tty, 22, 47, "the main menu", "3");
  ASSERT_TRUE(tty.WaitForAt(7, 30, "CUSTOMER MAINTENANCE")) << tty.Dump();
  EXPECT_EQ(tty.Text(11, 22, 16), "1 - Add Customer");

  // Add MIDWAY 1 between the two stored customers.
  AnswerAt(tty, 18, 31, "the customer maintenance menu", "1");
  ASSERT_TRUE(tty.WaitForAt(2, 34, "ADD CUSTOMER")) << tty.Dump();
  // The thirteen lines in the order the screen asks for them. The ID and state are in lower case
  // because the stored record is expected in capitals; the two empty strings leave their lines
  // blank but still need an Enter.
  const char* lines[] = {"midway 1", "MIDWAY MARKET", "12 MAIN ST",   "SUITE 4", "CANTON",
                         "oh",       "44702",         "330-555-0101", "",        "",
                         "JO",       "NET 30",        "0.015"};
  AnswerAt(tty, 5, 34, "line 1", lines[0]);
  // Starts at 1 because lines[0] was already answered above; the bound must stay equal to the
  // number of entries in lines.
  for (int i = 1; i < 13; ++i) {
    tty.Type(lines[i]);
    tty.Keys("Enter");
  }
  AnswerAt(tty, 19, 43, "the line prompt", "");  // 0 = DONE saves
  // Two stored customers plus the new one make 3, so this count shows that the save went through
  // before Escape leaves the add screen.
  ASSERT_TRUE(tty.WaitForAt(4, 30, "3 Customers on File")) << tty.Dump();
  tty.Keys("Escape");
  AnswerAt(tty, 18, 31, "the customer maintenance menu", "0");
  const std::string master = dir.Read("DATA/CUSTOMER.MAS");
  // Must hold before the substr calls below, which throw when the offset lies past the end. With
  // records of 302 bytes, BAKER fills 0 to 301, MIDWAY 1 fills 302 to 603 and ZED follows from
  // 604. The decoded fields keep their blanks: 12 characters for TID, 15 for STATE.
  ASSERT_EQ(master.size(), 3 * kCustomerRecordLength);
  EXPECT_EQ(DecodeCustomer(master.substr(302, 302)).TID, "MIDWAY 1    ");
  EXPECT_EQ(DecodeCustomer(master.substr(302, 302)).STATE, "OH             ");

  // RELK's master listing (report 3) on the screen shows it.
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  AnswerAt(tty, 22, 47, "the main menu", "4");
  ASSERT_TRUE(tty.WaitFor("3 - Customer Master List")) << tty.Dump();
  tty.Type("3");
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitForAt(7, 10, "Output to Printer or Screen (P or S): P")) << tty.Dump();
  // The prompt offers P, so S has to be typed to get the listing on the screen, where the test can
  // read it.
  tty.Type("S");
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitFor("Starting")) << tty.Dump();
  // Enter alone at Starting and at Ending names no customer as a limit, and the listing must then
  // include MIDWAY 1.
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitFor("Ending")) << tty.Dump();
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitFor("CUSTOMER MASTER LISTING")) << tty.Dump();
  ASSERT_TRUE(tty.WaitFor("MIDWAY MARKET")) << tty.Dump();
  EXPECT_TRUE(tty.WaitFor("Reference: NET 30")) << tty.Dump();
  tty.Keys("Escape");
  ASSERT_TRUE(tty.WaitFor("REPORTS MENU")) << tty.Dump();
  tty.Keys("Escape");

  // RELKUTL3: labels of all customers, then the comma-delimited export.
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  AnswerAt(tty, 22, 47, "the main menu", "5");
  ASSERT_TRUE(tty.WaitForAt(8, 34, "UTILITY MENU")) << tty.Dump();
  AnswerAt(tty, 19, 35, "the utility menu", "2");
  ASSERT_TRUE(tty.WaitForAt(7, 31, "MAILING LABEL MENU")) << tty.Dump();
  ASSERT_TRUE(WriteLabelsOfAllCustomers(tty));
  const std::string labels = dir.Read("DATA/CUSTOMER.LBL");
  EXPECT_NE(labels.find("MIDWAY MARKET"), std::string::npos) << labels;
  // Rising offsets in the file show that the labels come out in ID order, with the added customer
  // between the other two.
  EXPECT_LT(labels.find("BAKER BROTHERS"), labels.find("MIDWAY MARKET"));
  EXPECT_LT(labels.find("MIDWAY MARKET"), labels.find("ZED AND SONS"));
  AnswerAt(tty, 15, 39, "the mailing label menu", "0");
  AnswerAt(tty, 19, 35, "the utility menu", "5");
  ASSERT_TRUE(tty.WaitFor("EXPORT MENU")) << tty.Dump();
  tty.Type("2");
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitFor("SELECT EXPORT FORMAT")) << tty.Dump();
  tty.Type("1");
  tty.Keys("Enter");
  // Polls the file itself, since the export may still be under way after the key is taken. The ID
  // is looked for in quotes with its blanks, padded to 12 characters as in the master.
  EXPECT_TRUE(tty.WaitUntil(
      [&] { return dir.Read("DATA/CUSTOMER.EX1").find("\"MIDWAY 1    \"") != std::string::npos; },
      "the export"))
      << dir.Read("DATA/CUSTOMER.EX1") << tty.Dump();
  // The 0.015 typed as the last line of the new customer, exported with five decimals.
  EXPECT_NE(dir.Read("DATA/CUSTOMER.EX1").find("0.01500"), std::string::npos);
  ASSERT_TRUE(tty.WaitFor("EXPORT MENU")) << tty.Dump();
  tty.Keys("Escape");
  AnswerAt(tty, 19, 35, "the utility menu", "0");

  // RELKTCM3: automatic billing of MIDWAY1 (typed without the blank) finds
  // the customer active and asks for the billing day.
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  AnswerAt(tty, 22, 47, "the main menu", "2");
  ASSERT_TRUE(tty.WaitForAt(7, 30, "CATEGORY MAINTENANCE")) << tty.Dump();
  AnswerAt(tty, 15, 31, "the category maintenance menu", "2");
  ASSERT_TRUE(tty.WaitFor("TRANSACTION CATEGORY MAINTENANCE")) << tty.Dump();
  tty.Type("1");
  tty.Keys("Enter");
  AnswerAt(tty, 5, 30, "the title", "MIDWAY RENT");
  AnswerAt(tty, 6, 38, "the charge factor", "");
  AnswerAt(tty, 7, 41, "taxable", "");
  AnswerAt(tty, 8, 51, "automatic billing", "Y");
  AnswerAt(tty, 9, 32, "bill to", "midway1");
  // The cursor reaching the billing day is the sign that the bill-to was accepted. The field then
  // shows MIDWAY1, in capitals but still without the blank of the stored ID.
  EXPECT_TRUE(tty.WaitCursorAt(10, 44, "the billing day")) << tty.Dump();
  EXPECT_EQ(tty.Text(9, 32, 7), "MIDWAY1");
  EXPECT_EQ(tty.Row(1).find("Not Found"), std::string::npos);
  tty.Keys("Escape");  // nothing written
  ASSERT_TRUE(tty.WaitFor("TRANSACTION CATEGORY MAINTENANCE")) << tty.Dump();
  // The first Escape gave up the entry; this one leaves the transaction menu for the category
  // menu, where 0 returns to RELK.
  tty.Keys("Escape");
  AnswerAt(tty, 15, 31, "the category maintenance menu", "0");
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitExited());
  EXPECT_EQ(tty.ExitStatus(), 0);
  EXPECT_TRUE(tty.TerminalRestored());
}

}  // namespace
}  // namespace relk::test
