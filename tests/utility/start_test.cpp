/*
 * Runs RELKUTL3 from its start against key scripts and checks the screen, the programs started and
 * the files left behind. A test queues its keys before the run. RunToPrompt then stops where the
 * keys run out, so the waiting screen can be inspected, while Run expects the program to end and
 * returns its exit. Launch results given to the harness are used in order, one for each attempt to
 * start RELK. Without a RELK.SYS the menu still opens, in monochrome, so tests that need the
 * colour set or a data path write one first.
 */
#include <gtest/gtest.h>

#include "common/screen.h"
#include "tests/utility/start_support.h"
#include "utility/traits.h"

namespace relk {
namespace {

using test::Utility;

// Call this after RunToPrompt: the cursor checks hold only while the menu waits for its answer.
// Heading and background are passed in because they differ between the monochrome set (15 on 0)
// and the colour set (14 on 1).
void ExpectUtilityMenu(const Utility& h, int heading, int background) {
  EXPECT_EQ(h.At(8, 34, 12), "UTILITY MENU") << h.Dump();
  EXPECT_EQ(h.Fg(8, 34), heading);
  EXPECT_EQ(h.Bg(8, 34), background);
  EXPECT_EQ(h.At(11, 26, 23), "0 - Return to Main Menu");
  EXPECT_EQ(h.At(12, 26, 27), "1 - System File Maintenance");
  EXPECT_EQ(h.At(13, 26, 18), "2 - Mailing Labels");
  EXPECT_EQ(h.At(14, 26, 21), "3 - Data File Merging");
  EXPECT_EQ(h.At(15, 26, 15), "4 - Adjustments");
  EXPECT_EQ(h.At(16, 26, 15), "5 - Export Data");
  EXPECT_EQ(h.At(19, 26, 9), "Command: ");
  EXPECT_EQ(h.Fg(19, 26), heading);
  // Block box rows 9..18, columns 23..55.
  EXPECT_EQ(h.con.At(9, 23).ch, 220);
  EXPECT_EQ(h.con.At(9, 55).ch, 220);
  EXPECT_EQ(h.con.At(18, 23).ch, 223);
  EXPECT_EQ(h.con.At(12, 23).ch, 221);
  EXPECT_EQ(h.con.At(12, 55).ch, 222);
  // This cell lies diagonally outside the box corner at row 9, column 23, so a box drawn too far
  // up and left would show here.
  EXPECT_EQ(h.con.At(8, 22).ch, ' ');
  // The answer field waits with its default at row 19, column 35.
  EXPECT_EQ(h.At(19, 35, 1), "0");
  // "Command: " takes 9 columns from 26, so the field starts at 26 + 9 = 35, and the cursor rests
  // on the default itself, not after it.
  EXPECT_EQ(h.con.Row(), 19);
  EXPECT_EQ(h.con.Col(), 35);
  EXPECT_TRUE(h.con.CursorVisible());
}

TEST(UtilityStart, WithoutSystemFileTheMenuIsMonochrome) {
  Utility h;
  h.RunToPrompt();
  ExpectUtilityMenu(h, 15, 0);
  EXPECT_EQ(h.Fg(9, 23), 7);   // box colour of the monochrome set
  EXPECT_EQ(h.Bg(19, 35), 0);  // default shown bright white on black
  EXPECT_EQ(h.Fg(19, 35), 15);
  EXPECT_EQ(h.ctx.settings.displayCode, 'M');
  EXPECT_FALSE(h.dir.Has("RELK.SYS"));
}

TEST(UtilityStart, ColourSystemFileGivesTheColourSet) {
  Utility h;
  h.WriteSystemFile(test::SampleSystemRecord());  // display code C
  h.RunToPrompt();
  ExpectUtilityMenu(h, 14, 1);
  EXPECT_EQ(h.Fg(9, 23), 12);
  EXPECT_EQ(h.Bg(19, 35), 3);  // default bright white on cyan
  EXPECT_EQ(h.con.Border(), 9);
  EXPECT_EQ(h.ctx.settings.companyName, "Harbor Supply Company");
}

// Bytes beyond one record are tolerated, whereas a short file ends the program. The colour menu
// proves the record was loaded, since the fallback is monochrome.
TEST(UtilityStart, LongerSystemFileIsLoadedFromItsFirstRecord) {
  Utility h;
  std::string rec = EncodeSystemRecord(test::SampleSystemRecord());
  h.dir.Write("RELK.SYS", rec + rec);
  h.RunToPrompt();
  ExpectUtilityMenu(h, 14, 1);
}

TEST(UtilityStart, ShortSystemFileShowsThisProgramsMessageAndEnds) {
  Utility h;
  h.dir.Write("RELK.SYS", EncodeSystemRecord(test::SampleSystemRecord()).substr(0, 385));
  // Answers the message's key prompt; without it Run would report that the script ran out.
  h.terminal.Press(keys::kEnter);
  ProgramExit e = h.Run();
  EXPECT_EQ(e.handedOverTo, "");
  EXPECT_NE(e.status, 0);
  EXPECT_TRUE(h.launcher.Started().empty());
  EXPECT_EQ(h.At(7, 20, 45), "The system file found is not for this version");
  EXPECT_EQ(h.At(8, 20, 46), "of RELK and will only work on versions of RELK");
  EXPECT_EQ(h.At(9, 20, 42), "before 3.00.  You must run CNVRELK on your");
  EXPECT_EQ(h.At(10, 20, 45), "system file and all data files before you can");
  EXPECT_EQ(h.At(11, 20, 25), "use this version of RELK.");
  EXPECT_EQ(h.Row(12), std::string(80, ' '));
  EXPECT_EQ(h.At(13, 20, 28), "Hit any key to CONTINUE ... ");
  EXPECT_EQ(h.Fg(7, 20), 15);
  EXPECT_EQ(h.Bg(7, 20), 0);
  EXPECT_EQ(h.con.Border(), 0);
  EXPECT_TRUE(h.terminal.ScriptDone());
}

TEST(UtilityStart, AMissingDataFolderIsToldAndTheMenuFollows) {
  Utility h;
  SystemRecord r = test::SampleSystemRecord();
  r.DATAPATH = "NODATA\\";
  h.WriteSystemFile(r);
  h.RunToPrompt();
  EXPECT_EQ(TrimBlanks(h.con.RowText(7)),
            "The data folder NODATA\\ (line 8 of the system file) does not exist");
  // A second installation runs from the start with a key for the notice, showing that a missing
  // folder does not end the program.
  Utility menu;
  menu.WriteSystemFile(r);
  menu.terminal.Type(" ");
  menu.RunToPrompt();
  EXPECT_EQ(menu.At(8, 34, 12), "UTILITY MENU") << menu.Dump();
}

// Enter alone accepts the default 0, so the three inputs share one path.
TEST(UtilityMenu, ZeroEnterAndEscapeHandBackToRelk) {
  for (const Key& k : {Key("0\r"), Key("\r"), keys::kEscape}) {
    Utility h;
    h.WriteSystemFile(test::SampleSystemRecord());
    h.terminal.Type(k);
    ProgramExit e = h.Run();
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.handedOverTo, "RELK");
    EXPECT_EQ(h.launcher.Started(), std::vector<std::string>{"RELK"});
    EXPECT_EQ(h.Row(8), std::string(80, ' '));  // the screen is cleared first
  }
}

TEST(UtilityMenu, OtherAnswersAskAgainWithTheScreenUnchanged) {
  Utility h;
  h.terminal.Type("9\r");
  // If the deleted 5 still counted, the program would end with the missing system file message. An
  // emptied field also differs from an untouched Enter, which would take the default 0 and hand
  // back to RELK.
  h.terminal.Type("5");
  h.terminal.Press(keys::kBackspace);
  h.terminal.Press(keys::kEnter);  // a digit typed and deleted: an empty answer
  h.terminal.Type(" \r");          // trimmed to empty
  h.RunToPrompt();
  ExpectUtilityMenu(h, 15, 0);
  EXPECT_TRUE(h.launcher.Started().empty());
}

TEST(UtilityMenu, FailedHandBackPromptsOnceAndTriesAgain) {
  Utility h({false, true});
  h.terminal.Press(keys::kEnter);
  h.terminal.Press(keys::kDown);  // any key at the disk prompt
  ProgramExit e = h.Run();
  EXPECT_EQ(e.handedOverTo, "RELK");
  EXPECT_EQ(h.launcher.Started(), (std::vector<std::string>{"RELK", "RELK"}));
  EXPECT_EQ(h.terminal.Bells(), 1);

  // With no key left for the disk prompt, this run stops there and its screen can be checked.
  Utility look({false});
  look.terminal.Press(keys::kEnter);
  look.RunToPrompt();
  // 39 characters: 40 - 19.5 = 20.5, rounded to even gives 20.
  EXPECT_EQ(look.At(7, 20, 39), "Insert the disk containing RELK.EXE ...");
  EXPECT_EQ(look.At(8, 20, 23), "Hit any key when READY ");
  EXPECT_EQ(look.Fg(7, 20), 15);
  EXPECT_EQ(look.con.Row(), 8);
  // The 23 characters from column 20 end at column 42, so the cursor waits at 43.
  EXPECT_EQ(look.con.Col(), 43);
  EXPECT_TRUE(look.con.CursorVisible());
  EXPECT_EQ(look.Row(11), std::string(80, ' '));  // the menu was cleared away
}

TEST(UtilityMenu, SecondFailedHandBackEndsTheProgram) {
  Utility h({false, false});
  h.terminal.Press(keys::kEnter);
  // The only key for the disk prompt: a second prompt after the second refusal would exhaust the
  // script and fail the test.
  h.terminal.Press("x");
  ProgramExit e = h.Run();
  EXPECT_EQ(e.handedOverTo, "");
  EXPECT_NE(e.status, 0);
  EXPECT_EQ(h.launcher.Started().size(), 2u);
}

// Option 1 is left out because system file maintenance can be entered without a RELK.SYS.
TEST(UtilityMenu, WithoutSystemFileOptionsTwoToFiveEndWithTheMissingFileMessage) {
  for (const char* option : {"2", "3", "4", "5"}) {
    Utility h;
    h.terminal.Type(std::string(option) + "\r");
    h.terminal.Press(keys::kEnter);
    ProgramExit e = h.Run();
    EXPECT_EQ(e.handedOverTo, "") << option;
    EXPECT_NE(e.status, 0) << option;
    EXPECT_EQ(h.At(7, 20, 34), "A SYSTEM file has not been found!!") << option << h.Dump();
    EXPECT_EQ(h.At(11, 20, 19), "Key to CONTINUE ...") << option;
    EXPECT_EQ(h.Fg(7, 20), 15);
    EXPECT_EQ(h.Bg(7, 20), 0);
    EXPECT_TRUE(h.launcher.Started().empty());
    EXPECT_FALSE(h.dir.Has("RELK.SYS"));
  }
}

}  // namespace
}  // namespace relk

namespace relk {
namespace {

TEST(UtilityStart, ABusyDataFolderEndsTheProgramUntouched) {
  Utility h;
  SystemRecord r = test::SampleSystemRecord();
  r.DATAPATH = "DATA\\";
  h.WriteSystemFile(r);
  std::filesystem::create_directories(h.dir.Path() / "DATA");
  // The lock is kept in a named variable so that it is still held while the program runs.
  std::optional<DirectoryLock> other = DirectoryLock::Acquire(h.dir.Path() / "DATA");
  ASSERT_TRUE(other);
  h.terminal.Press("x");
  ProgramExit e = h.Run();
  EXPECT_NE(e.status, 0);
  EXPECT_EQ(e.handedOverTo, "");
  EXPECT_NE(h.Dump().find("Another program of the system is using the data folder."),
            std::string::npos)
      << h.Dump();
}

// Looks at the locks when the hand-back starts RELK.
struct LockWatcher : Launcher {
  std::filesystem::path root;
  bool newHeld = false;
  bool oldFree = false;
  // Start is called during the hand-back, while the program still has its locks. Failing to
  // acquire NEW means it is held; acquiring the root means the earlier lock was released.
  bool Start(std::string_view) override {
    newHeld = !DirectoryLock::Acquire(root / "NEW");
    oldFree = DirectoryLock::Acquire(root).has_value();
    return true;
  }
};

TEST(UtilityMenu, TheLockFollowsANewDataPath) {
  Utility h;  // no RELK.SYS: the installation folder is held
  std::filesystem::create_directories(h.dir.Path() / "NEW");
  LockWatcher watcher;
  watcher.root = h.dir.Path();
  // A separate context is needed to put the watcher in place of the harness's own launcher, so
  // RunUtility is called directly instead of through Run.
  Context ctx(h.con, h.printer, h.fs, h.clock, watcher, UtilityTraits());
  h.terminal.Type("1\r8\rnew\\\r0\r0\r0\r");
  EXPECT_THROW(RunUtility(ctx), ProgramExit);
  EXPECT_EQ(ctx.settings.dataPrefix, "NEW\\");
  EXPECT_TRUE(watcher.newHeld);
  EXPECT_TRUE(watcher.oldFree);
}

}  // namespace
}  // namespace relk
