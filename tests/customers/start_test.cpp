/*
 * Checks how the customer maintenance program starts, shows its menu and ends. Some tests stop at
 * a screen and read its cells; others run until the program exits and look at what the launcher
 * was asked to start and what is left in the DATA folder. The fixture's optional arguments set the
 * word for the account holders and the display type, which the program must follow in its titles
 * and colours.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/customers/customers_fixture.h"

namespace relk {
namespace {

using test::CusMaint;
using test::kEnter;
using test::kEsc;

TEST(CusMaintStart, SystemFileMessagesEndTheProgram) {
  struct Case {
    const char* name;
    std::optional<size_t> sysLength;  // nullopt: no RELK.SYS
    const char* first;                // row 7, column 20
  };
  const Case cases[] = {{"missing", std::nullopt, "A SYSTEM file has not been found!!"},
                        {"too short", 385, "The  SYSTEM file found is for versions"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CusMaint h;
    // The fixture comes with a RELK.SYS, so it has to go before either case is laid.
    std::filesystem::remove(h.dir.Path() / "RELK.SYS");
    if (c.sysLength) h.dir.Write("RELK.SYS", std::string(*c.sysLength, ' '));
    // Answers the wait after the message; without a key the script would run out before the
    // program ends.
    h.terminal.Type(" ");
    std::optional<ProgramExit> e = h.Run();
    ASSERT_TRUE(e.has_value());
    // Without a usable system file the program simply ends: it neither hands over to RELK nor
    // starts anything.
    EXPECT_EQ(e->handedOverTo, "");
    EXPECT_EQ(h.At(7, 20, static_cast<int>(std::string(c.first).size())), c.first);
    EXPECT_EQ(h.Fg(7, 20), 15);
    EXPECT_EQ(h.Bg(7, 20), 0);
    EXPECT_TRUE(h.launcher.Started().empty());
  }
}

TEST(CusMaintStart, MenuCells) {
  CusMaint h;
  h.RunTo("");
  EXPECT_EQ(h.At(7, 30, 20), "CUSTOMER MAINTENANCE");
  EXPECT_EQ(h.Fg(7, 30), 14);
  const char* options[] = {"0 - Exit to Main Menu", "1 - Add Customer", "2 - Change Customer",
                           "3 - Look Up Customers", "4 - Delete Customer"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(h.At(10 + i, 22, static_cast<int>(std::string(options[i]).size())), options[i]);
    EXPECT_EQ(h.Fg(10 + i, 22), 14);
  }
  // The frame is made of code page 437 half blocks: lower halves (220) along the top, upper halves
  // (223) along the bottom, left (221) and right (222) halves at the sides.
  EXPECT_EQ(h.con.At(8, 20).ch, 220);
  EXPECT_EQ(h.con.At(8, 59).ch, 220);
  EXPECT_EQ(h.con.At(17, 20).ch, 223);
  EXPECT_EQ(h.con.At(12, 20).ch, 221);
  EXPECT_EQ(h.con.At(12, 59).ch, 222);
  EXPECT_EQ(h.Fg(8, 20), 12);
  EXPECT_EQ(h.At(18, 22, 10), "Command: 0");
  EXPECT_EQ(h.Bg(18, 31), 3);  // the highlighted default
  EXPECT_EQ(h.con.Row(), 18);
  // "Command: " fills columns 22 to 30, so the cursor stands on the default 0.
  EXPECT_EQ(h.con.Col(), 31);
  EXPECT_TRUE(h.con.CursorVisible());
}

TEST(CusMaintStart, TheIdTitleNamesTheAccountHolders) {
  CusMaint h({}, "CLIENT");
  h.RunTo("");
  // Titles are centred on 80 columns: 18 characters start in column 31, where the 20 of CUSTOMER
  // MAINTENANCE start in column 30.
  EXPECT_EQ(h.At(7, 31, 18), "CLIENT MAINTENANCE");
  EXPECT_EQ(h.At(11, 22, 14), "1 - Add Client");
  EXPECT_EQ(h.At(12, 22, 17), "2 - Change Client");
  EXPECT_EQ(h.At(13, 22, 19), "3 - Look Up Clients");
  EXPECT_EQ(h.At(14, 22, 17), "4 - Delete Client");

  CusMaint add({}, "CLIENT");
  add.RunTo("1" + kEnter);
  EXPECT_EQ(add.At(2, 35, 10), "ADD CLIENT");
  EXPECT_EQ(add.At(5, 18, 14), "1. Client ID: ");
  EXPECT_TRUE(add.Shows("0 Clients on File"));

  CusMaint change({}, "CLIENT");
  change.RunTo("2" + kEnter);
  EXPECT_EQ(change.At(19, 16, 38), "Client ID to Change (ENTER for List): ");

  CusMaint del({}, "CLIENT");
  del.RunTo("4" + kEnter);
  EXPECT_EQ(del.At(19, 16, 21), "Client ID to Delete: ");

  CusMaint look({}, "CLIENT");
  look.RunTo("3" + kEnter);
  EXPECT_TRUE(look.Shows("LOOK UP CLIENTS"));
  EXPECT_TRUE(look.Shows("No clients on file"));
}

TEST(CusMaintStart, UnknownAnswersAskAgainWithoutRedrawing) {
  CusMaint h;
  h.RunTo("9" + kEnter);
  EXPECT_EQ(h.At(18, 22, 10), "Command: 0");
  EXPECT_EQ(h.At(7, 30, 20), "CUSTOMER MAINTENANCE");
}

TEST(CusMaintStart, LeavingHandsBackToRelkWithoutWriting) {
  for (const std::string& keys : {kEnter, "0" + kEnter, kEsc, "1" + kEnter + " " + kEsc + kEnter,
                                  "2" + kEnter + kEsc + kEnter}) {
    CusMaint h;
    h.RunToRelk(keys);
    EXPECT_EQ(h.launcher.Started(), std::vector<std::string>{"RELK"});
    // Not even an empty customer file may remain after merely looking in and leaving.
    EXPECT_TRUE(std::filesystem::is_empty(h.dir.Path() / "DATA"));
  }
}

TEST(CusMaintStart, FailedHandBackPromptsOnceAndRetries) {
  test::ExpectAFailedHandBackPromptsOnceAndRetries<CusMaint>();
}

TEST(CusMaintStart, AMissingDataFolderIsToldAndHandsBackToRelk) {
  CusMaint h;
  std::filesystem::remove_all(h.dir.Path() / "DATA");
  h.RunTo("");
  EXPECT_EQ(TrimBlanks(h.Row(7)),
            "The data folder DATA\\ (line 8 of the system file) does not exist")
      << h.Dump();
  h.RunToRelk(" ");
  EXPECT_EQ(h.launcher.Started(), std::vector<std::string>{"RELK"});
  // The missing folder is reported, not created.
  EXPECT_FALSE(std::filesystem::exists(h.dir.Path() / "DATA"));
}

TEST(CusMaintStart, DataFolderInUseTurnsTheProgramAway) {
  CusMaint h;
  test::ExpectALockedDataFolderTurnsTheProgramAway(h);
}

TEST(CusMaintStart, MonochromeDisplayUsesTheMonochromeSet) {
  CusMaint h({}, "CUSTOMER", "M");
  h.RunTo("");
  // The title that is yellow (14) on a colour display must be bright white (15) on black here.
  EXPECT_EQ(h.Fg(7, 30), 15);
  EXPECT_EQ(h.Bg(7, 30), 0);
}

}  // namespace
}  // namespace relk
