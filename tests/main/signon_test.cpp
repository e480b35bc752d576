/*
 * Runs RELK from start-up on an in-memory console and checks its sign-on screen, main menu,
 * hand-over to other programs and behaviour with a bad system file or data folder. A test first
 * scripts the keys and the results of program starts, then runs RELK and reads back the screen and
 * launcher. A run ends in one of two ways: ProgramExit carries the status and the module handed
 * over to, while ScriptExhausted stops RELK at a prompt with no key left, so that the screen can
 * be examined as the user would see it there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/screen.h"
#include "common/system_file.h"
#include "main/main_menu.h"
#include "main/start.h"
#include "main/traits.h"
#include "tests/support/harness.h"

namespace relk {
namespace {

using test::Harness;

// The unsigned type matters for the codes above 127: as a signed char, 201 would read as -55 and
// never equal the expected number.
uint8_t Ch(const Harness& h, int row, int col) {
  return h.con.At(row, col).ch;
}

// RELK started in a folder with the given system record.
struct Relk : Harness {
  // The launches are the results of successive program starts, in order: {false, true} fails the
  // first and lets the second succeed. The system file is written here, so a test must change its
  // record before constructing the object.
  explicit Relk(SystemRecord r = test::SampleSystemRecord(), std::vector<bool> launches = {})
      : Harness(RelkTraits(), std::move(launches)) {
    dir.Write("RELK.SYS", EncodeSystemRecord(r));
  }
  // Runs RELK until it ends; returns how it ended.
  ProgramExit Run() {
    try {
      RunRelk(ctx);
    } catch (const ProgramExit& e) {
      return e;
    }
    // ADD_FAILURE rather than FAIL, because FAIL returns without a value and cannot be used in a
    // function that returns one.
    ADD_FAILURE() << "RELK returned without ending";
    return {};
  }
};

TEST(SignOn, FrameBannerAndMenuCellByCell) {
  Relk h;
  EXPECT_THROW(RunRelk(h.ctx), ScriptExhausted);  // stopped at the menu prompt

  // Double-line frame in the box colour (12) on blue.
  EXPECT_EQ(Ch(h, 1, 6), 201);
  EXPECT_EQ(Ch(h, 1, 7), 205);
  EXPECT_EQ(Ch(h, 1, 75), 205);
  EXPECT_EQ(Ch(h, 1, 76), 187);
  EXPECT_EQ(Ch(h, 8, 6), 200);
  EXPECT_EQ(Ch(h, 8, 76), 188);
  // Columns 7 and 75 are a blank blue gap between the frame and the red banner.
  for (int row = 2; row <= 7; ++row) {
    EXPECT_EQ(Ch(h, row, 6), 186);
    EXPECT_EQ(Ch(h, row, 76), 186);
    EXPECT_EQ(Ch(h, row, 7), ' ');
    EXPECT_EQ(h.Bg(row, 7), 1);
    EXPECT_EQ(Ch(h, row, 75), ' ');
    EXPECT_EQ(h.Bg(row, 75), 1);
  }
  EXPECT_EQ(h.Fg(1, 6), 12);
  EXPECT_EQ(h.Bg(1, 6), 1);
  EXPECT_EQ(h.Fg(1, 5), 12);  // the cleared screen: box colour on blue
  EXPECT_EQ(h.con.Border(), 9);

  // Banner: black on red, columns 8 to 74 of rows 2 to 7.
  for (int row = 2; row <= 7; ++row)
    for (int col = 8; col <= 74; ++col) {
      EXPECT_EQ(h.Fg(row, col), 0) << row << "," << col;
      EXPECT_EQ(h.Bg(row, col), 4) << row << "," << col;
    }
  EXPECT_EQ(h.At(2, 8, 67), std::string(67, ' '));
  EXPECT_EQ(h.At(6, 8, 67), std::string(67, ' '));
  EXPECT_EQ(h.At(7, 8, 67), std::string(67, ' '));
  EXPECT_EQ(h.At(4, 54, 12), "Version 3.09");
  EXPECT_EQ(h.At(5, 54, 18), "December 24, 1989 ");
  // The letters start at columns 16, 24, 32 and 40, each with a square dot five columns on. Row 5
  // is left out of the gap check because the dots fall there: letter 1 starts at 24, its gap is
  // columns 21 to 23, and the dot of letter 0 is at 21.
  for (int letter = 0; letter < 4; ++letter) {
    int col = 16 + 8 * letter;
    EXPECT_EQ(Ch(h, 5, col + 5), 254) << letter;
    for (int row = 3; row <= 5; ++row) {
      EXPECT_NE(Ch(h, row, col), ' ') << "letter " << letter << " row " << row;
      if (row < 5) {
        EXPECT_EQ(h.At(row, col - 3, 3), "   ") << "gap before letter " << letter;
      }
    }
  }
  // Columns 45 to 53 separate the last letter from the version text at 54.
  EXPECT_EQ(h.At(3, 45, 9), std::string(9, ' '));

  // Company name, menu title and options in the heading colour.
  EXPECT_EQ(h.At(10, 30, 21), "Harbor Supply Company");  // 21 characters: 40 - 10.5 = 29.5 -> 30
  EXPECT_EQ(h.Fg(10, 30), 14);
  EXPECT_EQ(h.At(13, 35, 9), "MAIN MENU");
  EXPECT_EQ(h.At(14, 26, 28), "0 - Exit to Operating System");
  EXPECT_EQ(h.At(15, 26, 20), "1 - Receivables Menu");
  EXPECT_EQ(h.At(16, 26, 24), "2 - Category Maintenance");
  EXPECT_EQ(h.At(17, 26, 24), "3 - Customer Maintenance");
  EXPECT_EQ(h.At(18, 26, 16), "4 - Reports Menu");
  EXPECT_EQ(h.At(19, 26, 16), "5 - Utility Menu");
  EXPECT_EQ(h.At(22, 30, 17), "Enter Selection: ");

  // Block box 11..21 x 24..56.
  EXPECT_EQ(Ch(h, 11, 24), 220);
  EXPECT_EQ(Ch(h, 11, 56), 220);
  EXPECT_EQ(Ch(h, 21, 24), 223);
  EXPECT_EQ(Ch(h, 12, 24), 221);
  EXPECT_EQ(Ch(h, 20, 56), 222);
  EXPECT_EQ(h.Fg(12, 24), 12);

  // The answer field with its highlighted default, cursor on it.
  EXPECT_EQ(h.At(22, 47, 1), "0");
  EXPECT_EQ(h.Bg(22, 47), 3);
  EXPECT_EQ(h.con.Row(), 22);
  EXPECT_EQ(h.con.Col(), 47);
  EXPECT_TRUE(h.con.CursorVisible());
}

TEST(SignOn, AMissingDataFolderIsToldAndHandsOverToTheUtilities) {
  SystemRecord r = test::SampleSystemRecord();
  r.DATAPATH = "NODATA\\";
  Relk h(r);
  EXPECT_THROW(RunRelk(h.ctx), ScriptExhausted);
  EXPECT_EQ(TrimBlanks(h.con.RowText(7)),
            "The data folder NODATA\\ (line 8 of the system file) does not exist");
  // A second run with the same record, because the first had no key to get past the message. The
  // space answers it and lets the hand-over happen.
  Relk keyed(r);
  keyed.terminal.Type(" ");
  EXPECT_EQ(keyed.Run().handedOverTo, "RELKUTL3");
  // RELK only reports the missing folder; it must not create it.
  EXPECT_FALSE(std::filesystem::exists(h.dir.Path() / "NODATA"));
}

TEST(SignOn, MonochromeBannerIsBlackOnLightGrey) {
  SystemRecord r = test::SampleSystemRecord();
  r.DISPLAY = "M";
  Relk h(r);
  EXPECT_THROW(RunRelk(h.ctx), ScriptExhausted);
  // Row 3, column 16 is the top left cell of the first banner letter.
  EXPECT_EQ(h.Fg(3, 16), 0);
  EXPECT_EQ(h.Bg(3, 16), 7);
  EXPECT_EQ(h.Bg(1, 1), 0);
  EXPECT_EQ(h.Fg(13, 35), 15);
}

TEST(SignOn, CompanyNameCentringAndIdTitle) {
  struct Case {
    size_t length;
    int column;
  };
  // The start is 40 less half the length, with a half taken up here: 29 gives 25.5 and so 26, 30
  // gives 25, and 1 gives 39.5 and so 40. Only the one-letter name gets leading blanks.
  for (const Case& c : {Case{29, 26}, Case{30, 25}, Case{1, 40}}) {
    SystemRecord r = test::SampleSystemRecord();
    // Leading blanks are trimmed before centring.
    r.COMPANY = std::string(c.length < 29 ? 2 : 0, ' ') + std::string(c.length, 'N');
    r.IDTITLE = "CLIENT";
    Relk h(r);
    EXPECT_THROW(RunRelk(h.ctx), ScriptExhausted);
    EXPECT_EQ(h.At(10, c.column, static_cast<int>(c.length)), std::string(c.length, 'N'));
    EXPECT_EQ(h.At(10, c.column - 1, 1), " ");
    EXPECT_EQ(h.At(17, 26, 22), "3 - Client Maintenance");
  }
}

TEST(MainMenu, EnterEndsTheProgramWithTheDefault) {
  Relk h;
  h.terminal.Press(keys::kEnter);
  ProgramExit e = h.Run();
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.handedOverTo, "");
  EXPECT_TRUE(h.launcher.Started().empty());
  EXPECT_EQ(h.Row(10), std::string(80, ' '));  // screen cleared on the way out
}

TEST(MainMenu, EscapeEndsTheProgram) {
  Relk h;
  h.terminal.Press(keys::kEscape);
  EXPECT_EQ(h.Run().handedOverTo, "");
}

// The empty answer is not the same as Enter on the untouched default, which ends the program.
// Ending in ScriptExhausted shows that no answer here was accepted.
TEST(MainMenu, OtherAnswersAskAgainWithoutRedrawing) {
  Relk h;
  h.terminal.Type("7\r");  // not an option
  h.terminal.Type("3");
  h.terminal.Press(keys::kBackspace);
  h.terminal.Press(keys::kEnter);  // empty answer
  h.terminal.Type(" \r");          // RELK does not trim
  EXPECT_THROW(RunRelk(h.ctx), ScriptExhausted);
  EXPECT_EQ(h.At(13, 35, 9), "MAIN MENU");
  EXPECT_EQ(h.con.Row(), 22);
  EXPECT_EQ(h.con.Col(), 47);
  EXPECT_TRUE(h.launcher.Started().empty());
}

TEST(MainMenu, OptionsHandOverByModuleName) {
  struct Case {
    const char* answer;
    const char* module;
  };
  for (const Case& c : {Case{"1", "RELKARM3"}, Case{"2", "RELKTCM3"}, Case{"3", "RELKCUS3"},
                        Case{"5", "RELKUTL3"}}) {
    Relk h;
    h.terminal.Type(std::string(c.answer) + "\r");
    ProgramExit e = h.Run();
    EXPECT_EQ(e.handedOverTo, c.module);
    EXPECT_EQ(h.launcher.Started(), std::vector<std::string>{c.module});
  }
}

// The launcher lists failed starts too, hence two entries for one successful hand-over.
TEST(HandOver, OneDiskPromptThenOneMoreAttempt) {
  Relk h(test::SampleSystemRecord(), {false, true});
  h.terminal.Type("2\r");
  h.terminal.Press(keys::kEscape);  // any key at the disk prompt, Escape included
  ProgramExit e = h.Run();
  EXPECT_EQ(e.handedOverTo, "RELKTCM3");
  EXPECT_EQ(h.launcher.Started().size(), 2u);
  EXPECT_EQ(h.terminal.Bells(), 1);
}

TEST(HandOver, SecondFailureEndsRelk) {
  Relk h(test::SampleSystemRecord(), {false, false});
  h.terminal.Type("1\r");
  h.terminal.Press("x");
  // Look at the prompt: stop before the key is read.
  Relk look(test::SampleSystemRecord(), {false});
  look.terminal.Type("1\r");
  EXPECT_THROW(RunRelk(look.ctx), ScriptExhausted);
  const std::string m = "Load the disk containing RELKARM3.EXE ...";
  int c = CentreColumn(m);
  EXPECT_EQ(look.At(7, c, static_cast<int>(m.size())), m);
  // The second line starts at the column of the first instead of being centred by its own length.
  EXPECT_EQ(look.At(8, c, 15), "Key to CONTINUE");
  EXPECT_EQ(look.Fg(7, c), 14);
  EXPECT_TRUE(look.con.CursorVisible());

  ProgramExit e = h.Run();
  EXPECT_EQ(e.handedOverTo, "");
  // No module is named after a normal exit either; the status is what tells this failure from
  // option 0.
  EXPECT_NE(e.status, 0);
  EXPECT_EQ(h.launcher.Started().size(), 2u);
}

// Uses Harness directly, since Relk would write the system file that has to be missing.
TEST(Start, MissingSystemFileSendsTheUserToTheUtilityProgram) {
  Harness look(RelkTraits());
  EXPECT_THROW(RunRelk(look.ctx), ScriptExhausted);
  EXPECT_EQ(look.At(7, 14, 51), "A system file has not been found.  After depressing");
  EXPECT_EQ(look.At(8, 14, 50), "a key you will be transferred to the UTILITY MENU.");
  EXPECT_EQ(look.At(9, 14, 51), "Select option 1, System File Maintenance, to create");
  EXPECT_EQ(look.At(10, 14, 36), "a system file.  Key to CONTINUE ... ");
  EXPECT_EQ(look.Fg(7, 14), 15);
  EXPECT_EQ(look.Bg(7, 14), 0);
  EXPECT_EQ(look.terminal.Bells(), 1);
  EXPECT_EQ(look.con.Row(), 10);
  // The last line starts at column 14 and is 36 long with its trailing blank, so the cursor waits
  // at 14 + 36 = 50.
  EXPECT_EQ(look.con.Col(), 50);

  // The one key answers the message; the start then fails and RELK stops at the disk prompt with
  // nothing left to read.
  Harness h(RelkTraits(), {false});
  h.terminal.Press("x");
  EXPECT_THROW(RunRelk(h.ctx), ScriptExhausted);  // at the disk prompt
  const std::string m = "Load the disk containing RELKUTL3.EXE ...";
  EXPECT_EQ(h.At(7, CentreColumn(m), static_cast<int>(m.size())), m);
  EXPECT_EQ(h.launcher.Started(), std::vector<std::string>{"RELKUTL3"});
  EXPECT_FALSE(h.dir.Has("RELK.SYS"));
}

TEST(Start, ShortSystemFileShowsTheVersionMessageAndEnds) {
  Harness h(RelkTraits());
  h.dir.Write("RELK.SYS", std::string(200, ' '));
  h.terminal.Press("x");
  try {
    RunRelk(h.ctx);
    FAIL();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.handedOverTo, "");
  }
  // The message is still on the screen after the program has ended, unlike the menu, which is
  // cleared on exit.
  EXPECT_EQ(h.At(8, 20, 38), "of RELK before 3.00 and will not work.");
  EXPECT_TRUE(h.launcher.Started().empty());
}

}  // namespace
}  // namespace relk
