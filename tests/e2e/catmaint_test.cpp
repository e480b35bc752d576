// RELKTCM3 on a real terminal, reached from RELK's main menu and left again.
#include <string>

#include "common/system_file.h"
#include "tests/e2e/tty.h"
#include "tests/support/harness.h"

namespace relk::test {
namespace {

TEST(CatMaintOnTerminal, FromRelkOptionTwoAndBackToTheSignOn) {
  TempDir dir;
  dir.Write("RELK.SYS", EncodeSystemRecord(SampleSystemRecord()));
  Tty tty(dir.Path(), "RELK");
  ASSERT_TRUE(WaitMainMenu(tty));
  tty.Type("2");
  tty.Keys("Enter");

  // RELKTCM3's menu, drawn completely, waiting at "Command: ".
  ASSERT_TRUE(tty.WaitUntil(
      [&] {
        return tty.Text(7, 30, 20) == "CATEGORY MAINTENANCE" &&
               tty.Text(15, 22, 10) == "Command: 0" && tty.CursorRow() == 15 &&
               tty.CursorCol() == 31;
      },
      "the category maintenance menu"))
      << tty.Dump();
  EXPECT_EQ(tty.Text(10, 22, 21), "0 - Exit to Main Menu");
  EXPECT_EQ(tty.Text(11, 22, 32), "1 - Summary Category Maintenance");
  EXPECT_EQ(tty.Text(12, 22, 36), "2 - Transaction Category Maintenance");
  EXPECT_EQ(tty.Text(8, 20, 1), "▄");
  EXPECT_EQ(tty.Text(14, 59, 1), "▀");
  EXPECT_EQ(tty.Cells()[6][29].PcFg(), 14);  // heading colour on blue
  EXPECT_EQ(tty.Cells()[6][29].PcBg(), 1);

  tty.Type("0");
  tty.Keys("Enter");
  // RELK again: the sign-on screen and its menu.
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  EXPECT_EQ(tty.Text(4, 54, 12), "Version 3.09");
  EXPECT_EQ(tty.Text(10, 30, 21), "Harbor Supply Company");
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitExited());
  EXPECT_EQ(tty.ExitStatus(), 0);
  EXPECT_TRUE(tty.TerminalRestored());
}

}  // namespace
}  // namespace relk::test
