// RELK on a real terminal printing through relk-pdf: RELK_PRINTER set to
// "|relk-pdf ..." as the README shows it, the category report on the
// printer, the PDF read back; and a queue that lp refuses, whose reason RELK
// shows under its message.
#include <filesystem>
#include <string>

#include "tests/e2e/command.h"
#include "tests/e2e/tty.h"
#include "tests/support/harness.h"

namespace relk::test {
namespace {

namespace fs = std::filesystem;

// From the main menu to the reports menu.
void OpenReportsMenu(Tty& tty) {
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  Answer(tty, "4");
}

// From the reports menu, prints the transaction category report (option 7)
// to the printer.
void PrintCategoryReport(Tty& tty) {
  ASSERT_TRUE(tty.WaitFor("REPORTS MENU")) << tty.Dump();
  ASSERT_TRUE(tty.WaitUntil([&] { return tty.CursorRow() == 19 && tty.CursorCol() == 45; },
                            "the report option prompt"))
      << tty.Dump();
  tty.Type("7");
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitForAt(7, 10, "Output to Printer or Screen (P or S): P")) << tty.Dump();
  tty.Keys("Enter");
  ASSERT_TRUE(AcceptWholeCategoryRange(tty));
  ASSERT_TRUE(tty.WaitForAt(7, 10, "Align Paper and press key when ready ...")) << tty.Dump();
  tty.Keys("Enter");
}

TEST(PrintingThroughRelkPdf, EachPrintRunBecomesAPdf) {
  TempDir dir;
  ASSERT_TRUE(WriteDemoInstallation(dir.Path()));
  const fs::path pdf = dir.Path() / "reports.pdf";
  Tty::Options options;
  options.set = {"RELK_PRINTER=|" + (BinDir() / "relk-pdf").string() + " -o " + pdf.string()};
  Tty tty(dir.Path(), "RELK", options);
  OpenReportsMenu(tty);
  for (int run = 1; run <= 2; ++run) {
    PrintCategoryReport(tty);
    ASSERT_TRUE(tty.WaitFor("REPORTS MENU")) << tty.Dump();
  }
  tty.Keys("Escape");
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitExited());

  for (const fs::path& p : {pdf, dir.Path() / "reports-2.pdf"}) {
    CommandResult text = RunCommand({"pdftotext", "-layout", p.string(), "-"});
    ASSERT_EQ(text.status, 0) << p << text.err;
    EXPECT_NE(text.out.find("TRANSACTION CATEGORIES REPORT"), std::string::npos) << text.out;
  }
  EXPECT_FALSE(fs::exists(dir.Path() / "LPT1.PRN"));
}

TEST(PrintingThroughRelkPdf, ARefusingQueueIsNamedUnderTheMessage) {
  TempDir dir;
  ASSERT_TRUE(WriteDemoInstallation(dir.Path()));
  TempDir bin;
  bin.Write("lp",
            "#!/bin/sh\ncat >/dev/null\n"
            "echo 'lp: The printer or class does not exist.' >&2\nexit 1\n");
  fs::permissions(bin.Path() / "lp", fs::perms::owner_all);
  Tty::Options options;
  const char* path = std::getenv("PATH");
  options.set = {"RELK_PRINTER=|" + (BinDir() / "relk-pdf").string() + " --lp office",
                 "PATH=" + bin.Path().string() + ":" + (path ? path : "/usr/bin:/bin")};
  Tty tty(dir.Path(), "RELK", options);
  OpenReportsMenu(tty);
  PrintCategoryReport(tty);
  const std::string msg = "The printer did not take all the lines.  Key to CONTINUE ...";
  ASSERT_TRUE(tty.WaitForAt(7, 10, msg)) << tty.Dump();
  EXPECT_EQ(tty.Text(8, 20, 40), "lp: The printer or class does not exist.") << tty.Dump();
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitFor("REPORTS MENU")) << tty.Dump();
  tty.Keys("Escape");
  ASSERT_TRUE(WaitMainMenu(tty)) << tty.Dump();
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitExited());
}

}  // namespace
}  // namespace relk::test
