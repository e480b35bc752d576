// The reports on a real terminal: RELK option 4 in the demo installation,
// report 7 to the screen with its pause, Escape back to the reports menu.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/screen.h"
#include "main/transaction_sort.h"
#include "tests/e2e/tty.h"
#include "tests/support/harness.h"

namespace relk::test {
namespace {

TEST(ReportsOnTerminal, CategoryReportToTheScreenThenEscapeAtThePause) {
  TempDir dir;
  ASSERT_TRUE(WriteDemoInstallation(dir.Path()));
  Tty tty(dir.Path(), "RELK");
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  Answer(tty, "4");

  ASSERT_TRUE(WaitReportsMenu(tty)) << tty.Dump();
  EXPECT_EQ(tty.Text(8, 26, 21), "0 - Exit To Main Menu");
  EXPECT_EQ(tty.Text(11, 26, 24), "3 - Customer Master List");
  EXPECT_EQ(tty.Text(16, 26, 22), "8 - Summary Categories");
  EXPECT_EQ(tty.Text(6, 24, 1), "▄");
  EXPECT_EQ(tty.Text(18, 54, 1), "▀");
  EXPECT_EQ(tty.Cells()[4][33].PcFg(), 14);  // heading colour on blue
  EXPECT_EQ(tty.Cells()[4][33].PcBg(), 1);

  tty.Type("7");
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitForAt(7, 10, "Output to Printer or Screen (P or S): P")) << tty.Dump();
  tty.Type("s");
  tty.Keys("Enter");
  ASSERT_TRUE(AcceptWholeCategoryRange(tty));

  // The first screen of the listing and its pause.
  ASSERT_TRUE(tty.WaitForAt(25, 1, "Key to CONTINUE ...")) << tty.Dump();
  EXPECT_EQ(tty.Text(1, 26, 29), "TRANSACTION CATEGORIES REPORT") << tty.Dump();
  EXPECT_NE(tty.Row(2).find("Screen  1"), std::string::npos) << tty.Dump();
  EXPECT_EQ(tty.Text(5, 1, 4), "   1") << tty.Dump();
  EXPECT_EQ(tty.Cells()[0][25].PcFg(), 14);
  EXPECT_EQ(tty.Cells()[4][3].PcFg(), 15);

  // Escape at the pause abandons the report: the reports menu again.
  tty.Keys("Escape");
  ASSERT_TRUE(WaitReportsMenu(tty)) << tty.Dump();
  tty.Keys("Enter");
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitExited());
  EXPECT_EQ(tty.ExitStatus(), 0);
  EXPECT_TRUE(tty.TerminalRestored());
}

TEST(ReportsOnTerminal, SortedTransactionsByAmountToTheScreen) {
  TempDir dir;
  ASSERT_TRUE(WriteDemoInstallation(dir.Path()));
  Tty tty(dir.Path(), "RELK");
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  Answer(tty, "4");
  ASSERT_TRUE(WaitReportsMenu(tty)) << tty.Dump();
  tty.Type("2");
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitFor("Name of Transaction Data File (ENTER for Directory): ")) << tty.Dump();
  tty.Type("janfeb90");
  tty.Keys("Enter");

  // The sort parameters: the transaction amount alone.
  ASSERT_TRUE(tty.WaitForAt(21, 22, "Select Sort Parameter A (0 when DONE): 0")) << tty.Dump();
  EXPECT_EQ(tty.Text(4, 28, 24), "SORT PARAMETER SELECTION");
  tty.Type("6");
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitForAt(21, 22, "Select Sort Parameter B (0 when DONE): 0")) << tty.Dump();
  EXPECT_EQ(tty.Text(12, 51, 1), "A");
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitForAt(10, 23, "Are These Acceptable (Y or N): Y")) << tty.Dump();
  EXPECT_EQ(tty.Text(8, 33, 22), "A - Transaction Amount");
  tty.Keys("Enter");

  ASSERT_TRUE(tty.WaitFor("SELECT TRANSACTION PRINT RANGES")) << tty.Dump();
  ASSERT_TRUE(tty.WaitUntil([&] { return tty.CursorRow() == 18 && tty.CursorCol() == 52; },
                            "the line prompt of the print ranges"))
      << tty.Dump();
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitForAt(7, 10, "Output to Printer or Screen (P or S): P")) << tty.Dump();
  tty.Type("S");
  tty.Keys("Enter");

  ASSERT_TRUE(tty.WaitForAt(25, 1, "Key to Continue ...")) << tty.Dump();
  EXPECT_EQ(tty.Text(1, 24, 31), "JANFEB90.SRT TRANSACTION REPORT") << tty.Dump();
  EXPECT_EQ(tty.Text(2, 63, 10), "Screen   1");
  // Six transactions in the order of their amount keys (the sign plays no
  // part, and 0.75 comes before 0).
  std::string last;
  for (int k = 0; k < 6; ++k) {
    const std::string key = NumericKeyPart(std::atof(tty.Text(6 + 3 * k, 72, 8).c_str()));
    EXPECT_LE(last, key) << tty.Dump();
    last = key;
  }
  EXPECT_EQ(dir.Read("JANFEB90.SRT").size(), dir.Read("JANFEB90.TRN").size());

  tty.Keys("Escape");
  ASSERT_TRUE(WaitReportsMenu(tty)) << tty.Dump();
  tty.Keys("Escape");
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitExited());
  EXPECT_TRUE(tty.TerminalRestored());
}

// A printer that takes its time (here a named pipe nobody reads yet): the
// progress message is on the terminal while the report waits for it.
TEST(ReportsOnTerminal, ProgressMessageStandsWhileThePrinterWaits) {
  TempDir dir;
  ASSERT_TRUE(WriteDemoInstallation(dir.Path()));
  const std::filesystem::path pipe = dir.Path() / "printer.fifo";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  Tty tty(dir.Path(), "RELK", PrinterTo(pipe));
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  Answer(tty, "4");
  ASSERT_TRUE(WaitReportsMenu(tty)) << tty.Dump();
  tty.Type("8");
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitForAt(7, 10, "Align Paper and press key when ready ...")) << tty.Dump();
  tty.Type("x");
  const std::string progress = "PRINTING SUMMARY CATEGORIES REPORT";
  ASSERT_TRUE(tty.WaitForAt(7, CentreColumn(progress), progress)) << tty.Dump();
  EXPECT_EQ(tty.Row(7).find("Align"), std::string::npos) << tty.Dump();

  // The printer takes the report; the menu comes back.
  const int fd = ::open(pipe.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  std::string printed;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    printed.append(buf, static_cast<size_t>(n));
  ::close(fd);
  EXPECT_NE(printed.find("SUMMARY CATEGORIES REPORT"), std::string::npos);
  ASSERT_TRUE(WaitReportsMenu(tty)) << tty.Dump();
  tty.Keys("Enter");
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitExited());
  EXPECT_TRUE(tty.TerminalRestored());
}

}  // namespace
}  // namespace relk::test
