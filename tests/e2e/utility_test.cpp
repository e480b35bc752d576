// RELKUTL3 on a real terminal: the first run of the system in an empty
// folder, from RELK's missing system file to the new company's sign-on.
#include <string>

#include "common/customer_file.h"
#include "common/system_file.h"
#include "tests/e2e/tty.h"
#include "tests/support/harness.h"

namespace relk::test {
namespace {

// The steps build on one another, so the waits are ASSERTs: a key sent before its prompt stands
// could land in another field. The EXPECTs check details that no later step needs.
TEST(UtilityOnTerminal, FirstRunCreatesTheSystemFileAndHandsBackToRelk) {
  TempDir dir;
  Tty tty(dir.Path(), "RELK");

  // RELK finds no RELK.SYS and says where to go.
  ASSERT_TRUE(tty.WaitFor("A system file has not been found.")) << tty.Dump();
  EXPECT_EQ(tty.Text(7, 14, 51), "A system file has not been found.  After depressing");
  tty.Keys("Enter");

  // RELKUTL3 without a system file: its menu in the monochrome set.
  auto utilityMenu = [&] {
    // Title, default answer and cursor must all hold in one poll; the title alone could show while
    // the menu is still being drawn. The cursor stands on the 0 of "Command: 0": ten characters
    // from column 26 end at column 35.
    return tty.WaitUntil(
        [&] {
          return tty.Text(8, 34, 12) == "UTILITY MENU" && tty.Text(19, 26, 10) == "Command: 0" &&
                 tty.CursorRow() == 19 && tty.CursorCol() == 35;
        },
        "the utility menu waiting for an answer");
  };
  ASSERT_TRUE(utilityMenu()) << tty.Dump();
  EXPECT_EQ(tty.Text(12, 26, 27), "1 - System File Maintenance");
  EXPECT_EQ(tty.Text(9, 23, 1), "▄");
  // Cells() is a vector indexed from 0 while Text counts from 1, so [7][33] is row 8, column 34,
  // the U of UTILITY MENU.
  EXPECT_EQ(tty.Cells()[7][33].PcFg(), 15);
  EXPECT_EQ(tty.Cells()[7][33].PcBg(), 0);
  EXPECT_FALSE(dir.Has("RELK.SYS"));

  // Option 1: page 1 from the values of a new file.
  tty.Type("1");
  tty.Keys("Enter");
  // Both pages end in the same line prompt, so the first label tells which page stands there. The
  // prompt's 32 characters start at column 12, which puts its 0 and the cursor at 12 + 32 - 1 =
  // 43.
  auto linePrompt = [&](int firstLabelRow, const std::string& label) {
    return tty.WaitUntil(
        [&] {
          return tty.Text(firstLabelRow, 12, static_cast<int>(label.size())) == label &&
                 tty.Text(22, 12, 32) == "Line to Change (0 when DONE):  0" &&
                 tty.CursorRow() == 22 && tty.CursorCol() == 43;
        },
        "the line prompt of " + label);
  };
  ASSERT_TRUE(linePrompt(6, " 1. Company Name: ")) << tty.Dump();
  EXPECT_EQ(tty.Text(3, 28, 23), "SYSTEM FILE MAINTENANCE");
  EXPECT_EQ(tty.Text(15, 48, 1), "M");
  EXPECT_EQ(tty.Text(17, 49, 1), "C");

  tty.Type("1");
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitUntil([&] { return tty.CursorRow() == 6 && tty.CursorCol() == 35; },
                            "the company name field"));
  tty.Type("First Run Trading");
  tty.Keys("Enter");
  ASSERT_TRUE(linePrompt(6, " 1. Company Name: ")) << tty.Dump();
  EXPECT_EQ(tty.Text(6, 35, 17), "First Run Trading");
  tty.Type("9");
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitUntil([&] { return tty.CursorRow() == 15 && tty.CursorCol() == 48; },
                            "the display code field"));
  // Typed in lower case; the wait below for a capital C shows that the field converts it.
  tty.Type("c");
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitForAt(15, 48, "C")) << tty.Dump();
  ASSERT_TRUE(linePrompt(6, " 1. Company Name: ")) << tty.Dump();
  tty.Type("0");
  tty.Keys("Enter");

  // Page 2, then 0 saves.
  ASSERT_TRUE(linePrompt(6, " 14. Minimum Payment Factor: ")) << tty.Dump();
  EXPECT_EQ(tty.Text(15, 35, 8), "CUSTOMER");
  tty.Type("0");
  tty.Keys("Enter");

  // The menu again, at once in the colours of the new display code.
  ASSERT_TRUE(utilityMenu()) << tty.Dump();
  // utilityMenu looks at text and cursor alone, so the change from 15 on 0 to 14 on 1 is checked
  // apart.
  EXPECT_EQ(tty.Cells()[7][33].PcFg(), 14);
  EXPECT_EQ(tty.Cells()[7][33].PcBg(), 1);
  ASSERT_TRUE(dir.Has("RELK.SYS"));
  std::string bytes = dir.Read("RELK.SYS");
  ASSERT_EQ(bytes.size(), kSystemRecordLength);
  // Starting from NewFile and changing the two edited fields means the byte comparison also shows
  // that the rest kept their defaults.
  SystemRecord expected = SystemRecord::NewFile();
  expected.COMPANY = "First Run Trading";
  expected.DISPLAY = "C";
  EXPECT_EQ(bytes, EncodeSystemRecord(expected));

  // 0 hands back to RELK, whose sign-on shows the new company in colour.
  tty.Type("0");
  tty.Keys("Enter");
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  // 17 characters: 40 - 8.5 = 31.5, rounded to even gives 32.
  EXPECT_EQ(tty.Text(10, 32, 17), "First Run Trading");
  EXPECT_EQ(tty.Cells()[9][31].PcFg(), 14);
  EXPECT_EQ(tty.Cells()[9][31].PcBg(), 1);
  // No answer typed: Enter takes the menu's default, which ends the program.
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitExited());
  EXPECT_EQ(tty.ExitStatus(), 0);
  EXPECT_TRUE(tty.TerminalRestored());
}

TEST(UtilityOnTerminal, LabelsMadeAndPrintedFromRelkOptionFive) {
  TempDir dir;
  SystemRecord r = SampleSystemRecord();
  // The path is stored with a backslash, while the test reaches the same folder as DATA/.
  r.DATAPATH = "DATA\\";
  dir.Write("RELK.SYS", EncodeSystemRecord(r));
  CustomerRecord c;
  c.TID = PadTo("ACME", 12);
  c.NAME = PadTo("ACME SUPPLY", 30);
  c.ADDR1 = PadTo("12 MAIN ST", 27);
  c.ADDR2 = PadTo("SUITE 4", 27);
  c.CITY = PadTo("AKRON", 25);
  c.STATE = PadTo("OH", 15);
  c.ZIP = PadTo("44308", 10);
  c.ACTIVE = "A";
  dir.Write("DATA/CUSTOMER.MAS", EncodeCustomer(c));
  Tty tty(dir.Path(), "RELK", PrinterTo(dir.Path() / "printed.prn"));

  ASSERT_TRUE(tty.WaitFor("MAIN MENU"));
  AnswerAt(tty, 22, 47, "the main menu", "5");
  ASSERT_TRUE(tty.WaitForAt(8, 34, "UTILITY MENU")) << tty.Dump();
  AnswerAt(tty, 19, 35, "the utility menu", "2");
  ASSERT_TRUE(tty.WaitForAt(7, 31, "MAILING LABEL MENU")) << tty.Dump();
  ASSERT_TRUE(WriteLabelsOfAllCustomers(tty));
  // The name keeps its full 30 columns (11 characters and 19 blanks), while the addresses, city
  // and state are trimmed and joined by commas.
  const std::string entry = "ACME SUPPLY" + std::string(19, ' ') +
                            "\r\n12 MAIN ST, SUITE 4\r\nAKRON, OH\r\n" + std::string(15, ' ') +
                            "44308\r\n";
  EXPECT_EQ(dir.Read("DATA/CUSTOMER.LBL"), entry);

  AnswerAt(tty, 15, 39, "the mailing label menu", "1");
  ASSERT_TRUE(tty.WaitFor("Name of Label File (ENTER for Directory): ")) << tty.Dump();
  // In lower case, without folder or extension, this has to find DATA/CUSTOMER.LBL.
  AnswerAt(tty, 7, 47, "the label file name", "customer");
  ASSERT_TRUE(tty.WaitFor("Do you want to print a test mask (Y or N): ")) << tty.Dump();
  tty.Type("n");
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitFor("Align labels and hit key when READY ... ")) << tty.Dump();
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitForAt(7, 31, "MAILING LABEL MENU")) << tty.Dump();
  // Polled, as the menu may be back before the printer file is complete. Two blank lines follow
  // the four of the entry, six in all.
  EXPECT_TRUE(tty.WaitUntil([&] { return dir.Read("printed.prn") == entry + "\r\n\r\n"; },
                            "the printed label"));

  // Back through the menus to RELK, and out.
  AnswerAt(tty, 15, 39, "the mailing label menu", "0");
  AnswerAt(tty, 19, 35, "the utility menu", "0");
  ASSERT_TRUE(tty.WaitFor("MAIN MENU")) << tty.Dump();
  AnswerAt(tty, 22, 47, "the main menu", "");
  ASSERT_TRUE(tty.WaitExited());
  EXPECT_EQ(tty.ExitStatus(), 0);
}

}  // namespace
}  // namespace relk::test
