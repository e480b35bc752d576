// RELK on a real terminal: the sign-on screen, the main menu answers, the
// missing system file, and the terminal given back on every way out.
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>

#include "common/system_file.h"
#include "tests/e2e/tty.h"
#include "tests/support/harness.h"

namespace relk::test {
namespace {

const std::string kCompany = "Harbor Supply Company";  // SampleSystemRecord's, 21 characters

// An installation folder with the sample RELK.SYS.
struct Installation {
  Installation() { dir.Write("RELK.SYS", EncodeSystemRecord(SampleSystemRecord())); }
  TempDir dir;
};

void ExpectSignOn(const Tty& tty) {
  EXPECT_EQ(tty.Text(1, 6, 1), "╔");
  EXPECT_EQ(tty.Text(1, 7, 1), "═");
  EXPECT_EQ(tty.Text(1, 76, 1), "╗");
  EXPECT_EQ(tty.Text(8, 6, 1), "╚");
  EXPECT_EQ(tty.Text(8, 76, 1), "╝");
  EXPECT_EQ(tty.Text(4, 6, 1), "║");
  EXPECT_EQ(tty.Text(4, 54, 12), "Version 3.09");
  EXPECT_EQ(tty.Text(5, 54, 18), "December 24, 1989 ");
  EXPECT_EQ(tty.Text(5, 21, 1), "■");
  // 40 - 21 / 2 = 29.5, rounded to even: column 30.
  EXPECT_EQ(tty.Text(10, 29, 23), " " + kCompany + " ");
  EXPECT_EQ(tty.Text(13, 35, 9), "MAIN MENU");
  EXPECT_EQ(tty.Text(14, 26, 28), "0 - Exit to Operating System");
  EXPECT_EQ(tty.Text(17, 26, 24), "3 - Customer Maintenance");
  EXPECT_EQ(tty.Text(22, 30, 17), "Enter Selection: ");
  EXPECT_EQ(tty.Text(11, 24, 1), "▄");
  EXPECT_EQ(tty.Text(21, 56, 1), "▀");
  EXPECT_EQ(tty.Text(15, 24, 1), "▌");
  EXPECT_EQ(tty.Text(15, 56, 1), "▐");
}

// The program has ended and given the terminal back: the shell's text from
// before the start is on the screen again, the line settings are as they
// were, the cursor is visible.
void ExpectRestored(const Tty& tty, int status) {
  EXPECT_EQ(tty.ExitStatus(), status);
  EXPECT_TRUE(tty.TerminalRestored()) << tty.Dump();
  EXPECT_EQ(tty.Row(1).substr(0, 9), "TTY-START") << tty.Dump();
  EXPECT_FALSE(tty.AlternateScreen());
  EXPECT_TRUE(tty.CursorVisible());
}

// The sign-on screen comes out the same on a 16-colour terminal and on one
// with 8 colours, where the bright colours are bold.
class SignOnColours : public testing::TestWithParam<const char*> {};

TEST_P(SignOnColours, SignOnScreenInTheColourSet) {
  Installation inst;
  Tty::Options options;
  options.term = GetParam();
  Tty tty(inst.dir.Path(), "RELK", options);
  ASSERT_TRUE(WaitMainMenu(tty));
  ExpectSignOn(tty);
  EXPECT_EQ(tty.CursorRow(), 22);
  EXPECT_EQ(tty.CursorCol(), 47);
  EXPECT_TRUE(tty.CursorVisible());

  const auto cells = tty.Cells();
  auto at = [&](int row, int col) {
    return cells[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)];
  };
  struct Expect {
    int row, col, fg, bg;
    const char* what;
  };
  const Expect expected[] = {
      {1, 6, 12, 1, "frame corner: box colour on blue"},
      {3, 16, 0, 4, "banner letter: black on red"},
      {4, 54, 0, 4, "banner version: black on red"},
      {2, 7, 12, 1, "blank inside the frame: background"},
      {10, 30, 14, 1, "company name: heading colour"},
      {13, 35, 14, 1, "menu title: heading colour"},
      {11, 24, 12, 1, "menu box: box colour"},
      {22, 47, 15, 3, "default answer: text colour on cyan"},
  };
  for (const Expect& e : expected) {
    EXPECT_EQ(at(e.row, e.col).PcFg(), e.fg) << e.what;
    EXPECT_EQ(at(e.row, e.col).PcBg(), e.bg) << e.what;
  }
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitExited());
  ExpectRestored(tty, 0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, SignOnColours, testing::Values("tmux-256color", "screen"));

TEST(RelkOnTerminal, SevenChangesNothingAndEnterEnds) {
  Installation inst;
  Tty tty(inst.dir.Path(), "RELK");
  ASSERT_TRUE(WaitMainMenu(tty));
  const std::string before = tty.Styled();

  tty.Type("7");
  ASSERT_TRUE(tty.WaitForAt(22, 47, "7"));
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitUntil(
      [&] { return tty.Styled() == before && tty.CursorRow() == 22 && tty.CursorCol() == 47; },
      "the main menu as before"));

  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitExited());
  ExpectRestored(tty, 0);
  EXPECT_EQ(tty.Dump().find("MAIN MENU"), std::string::npos);
}

TEST(RelkOnTerminal, MissingSystemFileThenDiskPromptThenEnd) {
  // RELK runs from a folder of its own, with a search path that holds no
  // RELKUTL3, so that the hand-over fails twice.
  TempDir bin;
  const std::filesystem::path relk = bin.Path() / "RELK";
  std::filesystem::copy_file(BinDir() / "RELK", relk);
  std::filesystem::permissions(relk, std::filesystem::perms::owner_all);
  for (const char* dir : {"/usr/bin", "/bin"})
    if (std::filesystem::exists(std::filesystem::path(dir) / "RELKUTL3"))
      GTEST_SKIP() << "RELKUTL3 on the path";
  TempDir work;
  Tty::Options options;
  options.set = {"PATH=/usr/bin:/bin"};
  Tty tty(work.Path(), relk.string(), options);

  ASSERT_TRUE(tty.WaitForAt(7, 14, "A system file has not been found.  After depressing"));
  EXPECT_EQ(tty.Text(8, 14, 50), "a key you will be transferred to the UTILITY MENU.");
  EXPECT_EQ(tty.Text(9, 14, 51), "Select option 1, System File Maintenance, to create");
  EXPECT_EQ(tty.Text(10, 14, 36), "a system file.  Key to CONTINUE ... ");
  EXPECT_EQ(tty.CursorRow(), 10);
  EXPECT_EQ(tty.CursorCol(), 50);
  EXPECT_TRUE(tty.BellRang());

  tty.Keys("Enter");
  // 41 characters: 40 - 20.5 = 19.5, rounded to even: column 20.
  ASSERT_TRUE(tty.WaitForAt(7, 20, "Load the disk containing RELKUTL3.EXE ..."));
  EXPECT_EQ(tty.Text(8, 20, 15), "Key to CONTINUE");

  tty.Keys("Escape");
  ASSERT_TRUE(tty.WaitExited());
  ExpectRestored(tty, 1);
}

// Keys come through the terminal as PC keys: keys without a character code
// and non-ASCII text drop the default and are ignored, Backspace takes the
// typed digit back, a lone Escape leaves the main menu.
TEST(RelkOnTerminal, KeysFromTheTerminal) {
  Installation inst;
  Tty tty(inst.dir.Path(), "RELK");
  ASSERT_TRUE(WaitMainMenu(tty));
  const std::string before = tty.Styled();

  tty.Keys("Up");
  ASSERT_TRUE(tty.WaitForAt(22, 47, "░"));
  tty.Keys("F1");
  tty.Type("é");
  tty.Keys("PageDown");
  tty.Type("5");
  ASSERT_TRUE(tty.WaitForAt(22, 47, "5"));
  tty.Keys("BSpace");
  ASSERT_TRUE(tty.WaitForAt(22, 47, "░"));
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitUntil([&] { return tty.Styled() == before; }, "the main menu as before"));

  tty.Keys("Escape");
  ASSERT_TRUE(tty.WaitExited());
  ExpectRestored(tty, 0);
}

// A hand-over gives the terminal back before the other program starts.
TEST(RelkOnTerminal, HandOverRestoresTheTerminalFirst) {
  TempDir bin;
  const std::filesystem::path relk = bin.Path() / "RELK";
  std::filesystem::copy_file(BinDir() / "RELK", relk);
  // A stand-in for the utility program that shows whether it got the
  // terminal in its ordinary state.
  bin.Write("RELKUTL3",
            "#!/bin/sh\n"
            "echo \"UTL-STARTED $(stty -a | grep -o -e '-icanon' -e ' icanon' | tr -d ' ')\"\n");
  std::filesystem::permissions(bin.Path() / "RELKUTL3", std::filesystem::perms::owner_all);
  Installation inst;
  Tty tty(inst.dir.Path(), relk.string());
  ASSERT_TRUE(WaitMainMenu(tty));
  tty.Type("5");
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitFor("UTL-STARTED icanon"));
  ASSERT_TRUE(tty.WaitExited());
  ExpectRestored(tty, 0);
}

// The glyphs come out right whatever locale RELK is started in.
class Locales : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(Locales, GlyphsAreDrawnThroughUtf8) {
  Installation inst;
  Tty::Options options;
  options.unset = {"LANG", "LC_ALL", "LC_CTYPE", "LANGUAGE"};
  options.set = GetParam();
  Tty tty(inst.dir.Path(), "RELK", options);
  ASSERT_TRUE(WaitMainMenu(tty));
  ExpectSignOn(tty);
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitExited());
  ExpectRestored(tty, 0);
}

INSTANTIATE_TEST_SUITE_P(Environments, Locales,
                         testing::Values(std::vector<std::string>{},
                                         std::vector<std::string>{"LC_ALL=C"},
                                         std::vector<std::string>{"LANG=POSIX"}));

TEST(RelkOnTerminal, SmallTerminalAsksForRoomAndDrawsWhenItGrows) {
  Installation inst;
  Tty::Options options;
  options.rows = 24;
  Tty tty(inst.dir.Path(), "RELK", options);
  ASSERT_TRUE(
      tty.WaitFor("Please make the terminal window at least 80 columns by 25 rows (now 80 x 24)."));
  EXPECT_EQ(tty.Text(2, 1, 74),
            "Resize the window, or end the program with Ctrl-C and run: resize -s 25 80");
  tty.Resize(80, 25);
  ASSERT_TRUE(WaitMainMenu(tty));
  ExpectSignOn(tty);

  // Shrinking the window while RELK waits for a key asks again.
  tty.Resize(79, 25);
  ASSERT_TRUE(tty.WaitFor("(now 79 x 25)."));
  tty.Type("5");  // dropped while the screen cannot be seen
  tty.Resize(80, 25);
  ASSERT_TRUE(WaitMainMenu(tty));
  ExpectSignOn(tty);
  tty.Keys("Enter");
  ASSERT_TRUE(tty.WaitExited());
  ExpectRestored(tty, 0);
}

// A terminal that cannot show the screens is refused at start with one line
// on standard error, before anything is drawn or any key is read.
TEST(RelkOnTerminal, TerminalWithoutCursorAddressingIsRefused) {
  const struct {
    const char* program;
    const char* term;
    const char* problem;
  } cases[] = {
      {"RELK", "dumb", "the terminal \"dumb\" (TERM) cannot position the cursor"},
      {"RELKUTL3", "dumb", "the terminal \"dumb\" (TERM) cannot position the cursor"},
      {"RELK", "no-such-terminal", "the terminal \"no-such-terminal\" (TERM) is not known here"},
  };
  for (const auto& c : cases) {
    Installation inst;
    // The program's standard error goes to a file of its own.
    const std::filesystem::path wrapper = inst.dir.Path() / "run.sh";
    inst.dir.Write("run.sh",
                   "#!/bin/sh\nexec \"" + (BinDir() / c.program).string() + "\" 2>stderr.txt\n");
    std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
    Tty::Options options;
    options.set = {std::string("TERM=") + c.term};
    Tty tty(inst.dir.Path(), wrapper.string(), options);
    ASSERT_TRUE(tty.WaitExited()) << c.program << " " << c.term << "\n" << tty.Dump();
    EXPECT_EQ(tty.ExitStatus(), 1) << c.program << " " << c.term;
    EXPECT_TRUE(tty.TerminalRestored()) << tty.Dump();
    EXPECT_EQ(inst.dir.Read("stderr.txt"), std::string(c.program) + ": " + c.problem +
                                               "; run it in a terminal such as xterm or linux.\n");
    EXPECT_EQ(inst.dir.Read("RELK.SYS"), EncodeSystemRecord(SampleSystemRecord()));
  }
}

TEST(RelkOnTerminal, BorderColourFillsALargerTerminal) {
  Installation inst;
  Tty::Options options;
  options.cols = 90;
  options.rows = 30;
  Tty tty(inst.dir.Path(), "RELK", options);
  ASSERT_TRUE(WaitMainMenu(tty));
  ExpectSignOn(tty);
  const auto cells = tty.Cells();
  ASSERT_GE(cells.size(), 30u);
  // The border is the background role in full: 9, light blue.
  EXPECT_EQ(cells[0][85].PcBg(), 9);
  EXPECT_EQ(cells[27][3].PcBg(), 9);
  EXPECT_EQ(cells[24][79].PcBg(), 1) << "the screen itself ends at column 80, row 25";
}

// Every way out gives the terminal back: Ctrl-C at the keyboard, and the
// signals of a closing window or a shutdown.
struct Way {
  const char* name;
  int signal;  // 0: Ctrl-C typed
  int status;
};

void PrintTo(const Way& way, std::ostream* os) {
  *os << way.name;
}

class WaysOut : public testing::TestWithParam<Way> {};

TEST_P(WaysOut, TerminalIsRestored) {
  Installation inst;
  Tty tty(inst.dir.Path(), "RELK");
  ASSERT_TRUE(WaitMainMenu(tty));
  if (GetParam().signal == 0) {
    tty.Keys("C-c");
  } else {
    tty.Signal(GetParam().signal);
  }
  ASSERT_TRUE(tty.WaitExited());
  ExpectRestored(tty, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Signals, WaysOut,
                         testing::Values(Way{"CtrlC", 0, 128 + SIGINT},
                                         Way{"Term", SIGTERM, 128 + SIGTERM},
                                         Way{"Hup", SIGHUP, 128 + SIGHUP}),
                         [](const testing::TestParamInfo<Way>& info) { return info.param.name; });

}  // namespace
}  // namespace relk::test
