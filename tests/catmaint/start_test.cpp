/*
 * Plays key scripts into the category maintenance program and checks the screen, the programs
 * launched and the files left behind. RunTo stops where the keys run out, so the screen is
 * examined while the program waits for input; RunToRelk is for scripts that end with the hand-back
 * to RELK. Where the program must end without a hand-back, the keys are typed on the terminal and
 * Run returns the ProgramExit. Each CatMaint is an installation of its own, so a screen and what
 * follows it are checked on separate objects.
 */
#include <gtest/gtest.h>

#include "tests/catmaint/catmaint_fixture.h"

namespace relk {
namespace {

using test::CatMaint;
using test::kEnter;
using test::kEsc;

TEST(CatMaintStart, SystemFileMessagesEndTheProgram) {
  struct Case {
    const char* name;
    std::optional<size_t> sysLength;  // nullopt: no RELK.SYS
    std::vector<std::string> lines;   // from row 7, column 20
  };
  const Case cases[] = {
      {"missing",
       std::nullopt,
       {"A SYSTEM file has not been found!!", "Go to the Utility Menu to create", "a SYSTEM file.",
        "", "Key to CONTINUE ..."}},
      {"too short",
       385,
       {"The  SYSTEM file found is for versions", "of RELK before 3.00 and will not work.",
        "You must convert your system file and", "all your data files with CNVRELK.EXE ",
        "before you can proceed.", "", "Hit any key to CONTINUE ..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatMaint h;
    // The fixture lays down a usable RELK.SYS, so it has to go first; the "too short" case then
    // writes 385 blanks in its place.
    std::filesystem::remove(h.dir.Path() / "RELK.SYS");
    if (c.sysLength) h.dir.Write("RELK.SYS", std::string(*c.sysLength, ' '));
    h.RunTo("");  // waits at the message
    // Message line i stands on row 7 + i, so the fifth line of the first case is on row 11.
    // Padding to 40 cells makes leftover text to the right fail too.
    for (size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(h.At(7 + static_cast<int>(i), 20, 40), test::Pad(c.lines[i], 40));
    EXPECT_EQ(h.Fg(7, 20), 15);
    EXPECT_EQ(h.Bg(7, 20), 0);

    CatMaint again;
    std::filesystem::remove(again.dir.Path() / "RELK.SYS");
    if (c.sysLength) again.dir.Write("RELK.SYS", std::string(*c.sysLength, ' '));
    // One key answers the message. The program must then end with an empty handedOverTo and no
    // launch at all, not even of RELK.
    again.terminal.Type(" ");
    std::optional<ProgramExit> e = again.Run();
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->handedOverTo, "");
    EXPECT_TRUE(again.launcher.Started().empty());
  }
}

TEST(CatMaintStart, CategoryMaintenanceMenuCells) {
  CatMaint h;
  h.RunTo("");
  EXPECT_EQ(h.At(7, 30, 20), "CATEGORY MAINTENANCE");
  EXPECT_EQ(h.Fg(7, 30), 14);
  EXPECT_EQ(h.At(10, 22, 21), "0 - Exit to Main Menu");
  EXPECT_EQ(h.At(11, 22, 32), "1 - Summary Category Maintenance");
  EXPECT_EQ(h.At(12, 22, 36), "2 - Transaction Category Maintenance");
  // The frame runs from column 20 to 59 and from row 8 to 14, with a different character for each
  // of its four sides.
  EXPECT_EQ(h.con.At(8, 20).ch, 220);
  EXPECT_EQ(h.con.At(8, 59).ch, 220);
  EXPECT_EQ(h.con.At(14, 20).ch, 223);
  EXPECT_EQ(h.con.At(11, 20).ch, 221);
  EXPECT_EQ(h.con.At(11, 59).ch, 222);
  EXPECT_EQ(h.Fg(8, 20), 12);
  // "Command: " is nine characters from column 22, which puts the default 0, its highlight and the
  // cursor at column 31.
  EXPECT_EQ(h.At(15, 22, 10), "Command: 0");
  EXPECT_EQ(h.Bg(15, 31), 3);  // the highlighted default
  EXPECT_EQ(h.con.Row(), 15);
  EXPECT_EQ(h.con.Col(), 31);
  EXPECT_TRUE(h.con.CursorVisible());
}

TEST(CatMaintStart, TransactionCategoryMenuCells) {
  CatMaint h;
  h.RunTo("2" + kEnter);
  EXPECT_EQ(h.At(7, 24, 32), "TRANSACTION CATEGORY MAINTENANCE");
  EXPECT_EQ(h.At(10, 24, 25), "0 - Exit to PREVIOUS Menu");
  EXPECT_EQ(h.At(11, 24, 28), "1 - Add Transaction Category");
  EXPECT_EQ(h.At(12, 24, 31), "2 - Change Transaction Category");
  EXPECT_EQ(h.At(13, 24, 31), "3 - Delete Transaction Category");
  EXPECT_EQ(h.At(14, 24, 23), "4 - Add/Create TC Block");
  EXPECT_EQ(h.con.At(8, 22).ch, 220);
  EXPECT_EQ(h.con.At(8, 56).ch, 220);
  EXPECT_EQ(h.con.At(16, 22).ch, 223);
  EXPECT_EQ(h.con.At(12, 56).ch, 222);
  // "Option: " takes eight cells from column 24, so the cursor waits on the 0 in column 32.
  EXPECT_EQ(h.At(17, 24, 10), "Option: 0 ");
  EXPECT_EQ(h.con.Row(), 17);
  EXPECT_EQ(h.con.Col(), 32);
}

TEST(CatMaintStart, UnknownAnswersAskAgainWithoutRedrawing) {
  // "9" at either menu: the same prompt again, screen as drawn.
  CatMaint h;
  h.RunTo("9" + kEnter);
  // The typed 9 must be gone and the default 0 back in its place.
  EXPECT_EQ(h.At(15, 22, 10), "Command: 0");
  EXPECT_EQ(h.At(7, 30, 20), "CATEGORY MAINTENANCE");

  CatMaint t;
  t.RunTo("2" + kEnter + "9" + kEnter);
  EXPECT_EQ(t.At(17, 24, 10), "Option: 0 ");
  EXPECT_EQ(t.At(7, 24, 32), "TRANSACTION CATEGORY MAINTENANCE");
}

TEST(CatMaintStart, LeavingHandsBackToRelk) {
  // Enter (default 0), "0" and Escape all leave; a transaction menu visit
  // on the way changes nothing; nothing is written without a deletion.
  for (const std::string& keys : {kEnter, "0" + kEnter, kEsc, "2" + kEnter + kEsc + kEnter}) {
    CatMaint h;
    // The last script opens the transaction menu, returns with Escape and then accepts the default
    // 0 of the first menu.
    h.RunToRelk(keys);
    EXPECT_EQ(h.launcher.Started(), std::vector<std::string>{"RELK"});
    EXPECT_FALSE(h.HasData("TRANS.CAT"));
    EXPECT_FALSE(h.HasData("TRANS.###"));
    EXPECT_FALSE(h.HasData("SUMMARY.CAT"));
  }
}

TEST(CatMaintStart, FailedHandBackPromptsOnceAndRetries) {
  const std::string prompt = "Insert The Disk Containing RELK.EXE and Hit Key to CONTINUE";
  ASSERT_EQ(prompt.size(), 59u);
  // The list holds the result of each launch in turn; here the first start of RELK fails.
  CatMaint h({false});
  h.RunTo(kEnter);  // stops at the prompt's key wait
  EXPECT_EQ(h.At(7, 10, 59), prompt);
  // A blank in column 9 shows that the 59 characters begin exactly at column 10.
  EXPECT_EQ(h.At(7, 9, 1), " ");
  EXPECT_EQ(h.terminal.Bells(), 1);
  EXPECT_TRUE(h.con.CursorVisible());

  CatMaint retried({false, true});
  retried.RunToRelk(kEnter + " ");
  EXPECT_EQ(retried.launcher.Started(), (std::vector<std::string>{"RELK", "RELK"}));

  // When the retry fails as well there is no second prompt: one key is enough to end the program,
  // after two launches and without a hand-over.
  CatMaint failed({false, false});
  failed.terminal.Type(kEnter + " ");
  std::optional<ProgramExit> e = failed.Run();
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->handedOverTo, "");
  EXPECT_EQ(failed.launcher.Started().size(), 2u);
  EXPECT_EQ(failed.Row(7), std::string(80, ' '));  // cleared before ending
}

TEST(CatMaintStart, DataFolderInUseTurnsTheProgramAway) {
  CatMaint h;
  test::ExpectALockedDataFolderTurnsTheProgramAway(h);
}

}  // namespace
}  // namespace relk
