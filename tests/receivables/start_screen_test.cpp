/*
 * Starts the receivables program over a small installation and compares what it leaves behind:
 * screen cells, programs started, bells and files. The screen tests build a fixture, change files
 * in its directory first where the case needs that, and then feed the keys. RunTo serves the runs
 * that are to stop at a screen, RunToRelk those that are to end with RELK started. Some fixtures
 * run several times over the same directory, so what one run writes is there for the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "catmaint/traits.h"

#include "tests/receivables/billing_screen_fixture.h"
#include "tests/receivables/receivables_fixture.h"
#include "tests/support/installation_files.h"

namespace relk {
namespace {

using test::kEnter;
using test::kEsc;
using test::Receivables;

TEST(ReceivablesStart, TraitsAreThoseOfCategoryMaintenanceUnderItsOwnName) {
  ProgramTraits a = ReceivablesTraits();
  // The expected values come from CatMaintTraits at run time, not from constants, so a change to
  // category maintenance has to reach receivables as well. Only the name is fixed here.
  ProgramTraits c = CatMaintTraits();
  EXPECT_EQ(a.name, "RELKARM3");
  EXPECT_EQ(a.entryTrims, c.entryTrims);
  EXPECT_EQ(a.wholeMaxDigits, c.wholeMaxDigits);
  EXPECT_EQ(a.wholeFinishesWithCallerMask, c.wholeFinishesWithCallerMask);
  EXPECT_EQ(a.decimalIntDigits, c.decimalIntDigits);
  EXPECT_EQ(a.decimalTypingWidth, c.decimalTypingWidth);
  EXPECT_EQ(a.decimalFinishMask, c.decimalFinishMask);
  EXPECT_EQ(a.noticeBlinks, c.noticeBlinks);
  EXPECT_EQ(a.pickerNotFound, c.pickerNotFound);
  EXPECT_EQ(a.pickerBlanksPromptRow, c.pickerBlanksPromptRow);
}

TEST(ReceivablesStart, SystemFileMessagesEndTheProgram) {
  struct Case {
    const char* name;
    std::optional<size_t> sysLength;  // nullopt: no RELK.SYS
    std::string first;                // row 7, column 20
  };
  const Case cases[] = {
      {"missing", std::nullopt, "A SYSTEM file has not been found!!"},
      {"too short", 385, "The  SYSTEM file found is for versions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Receivables h;
    std::filesystem::remove(h.dir.Path() / "RELK.SYS");
    // With no length the file stays removed; otherwise a file of 385 blanks takes its place.
    if (c.sysLength) h.dir.Write("RELK.SYS", std::string(*c.sysLength, ' '));
    // Typed before Run so that the key is already waiting when the message stops for it.
    h.terminal.Type(" ");
    std::optional<ProgramExit> e = h.Run();
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->handedOverTo, "");
    EXPECT_EQ(h.At(7, 20, static_cast<int>(c.first.size())), c.first);
    // Neither case hands over: the exit names no program and none was started, unlike the missing
    // data folder, which ends in RELK.
    EXPECT_TRUE(h.launcher.Started().empty());
  }
}

TEST(ReceivablesStart, MenuCellsWithTheIdTitle) {
  Receivables h;
  h.RunTo("");
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU");
  EXPECT_EQ(h.Fg(5, 32), 14);
  const char* options[] = {"0 - Exit to Main Menu",
                           "1 - Enter Transactions",
                           "2 - Change, Delete or Reverse Transactions",
                           "3 - Post Transactions",
                           "4 - Billing and Statements",
                           "5 - Reprint Statements",
                           "6 - Customer Account Inquiry",
                           "7 - Close the Year",
                           "8 - Opening Balances",
                           "A - Aged Receivables"};
  // Each option is compared over columns 19 to 61, up to the box edge at column 62, so stray
  // characters behind a short option fail too.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(h.At(8 + i, 19, 43), test::Pad(options[i], 43)) << i;
  // The block box around the options, 46 columns from column 17.
  EXPECT_EQ(h.con.At(6, 17).ch, 220);
  EXPECT_EQ(h.con.At(6, 62).ch, 220);
  EXPECT_EQ(h.con.At(21, 17).ch, 223);
  EXPECT_EQ(h.con.At(12, 17).ch, 221);
  EXPECT_EQ(h.con.At(12, 62).ch, 222);
  EXPECT_EQ(h.Fg(6, 17), 12);
  // Ten characters from column 19 end at column 28, so the default 0, its highlight and the cursor
  // share that cell.
  EXPECT_EQ(h.At(22, 19, 10), "Command: 0");
  EXPECT_EQ(h.Bg(22, 28), 3);  // the highlighted default
  EXPECT_EQ(h.con.Row(), 22);
  EXPECT_EQ(h.con.Col(), 28);
  EXPECT_TRUE(h.con.CursorVisible());

  // Another ID title names the inquiry.
  Receivables client;
  SystemRecord r = test::SampleSystemRecord();
  // The record written here replaces RELK.SYS whole, so it must name the data folder itself.
  r.DATAPATH = "DATA\\";
  // Stored in lower case, shown as "Client": the menu raises the first letter.
  r.IDTITLE = "client";
  client.dir.Write("RELK.SYS", EncodeSystemRecord(r));
  client.RunTo("");
  EXPECT_EQ(client.At(14, 19, 26), "6 - Client Account Inquiry");
}

TEST(ReceivablesStart, BillingOptionsOpenTheirScreensAndUnknownAnswersKeepTheMenu) {
  struct Case {
    std::string option;
    int row, col;
    std::string text;
  } cases[] = {
      {"4", 2, 29, "BILLING AND STATEMENTS"},
      {"5", 7, 5, "Name of Statement File (ENTER for Directory): "},
      {"7", 2, 33, "CLOSE THE YEAR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Receivables h;
    h.RunTo(c.option + kEnter);
    EXPECT_EQ(h.At(c.row, c.col, static_cast<int>(c.text.size())), c.text) << h.Dump();
    // Escape at the first question goes back to the menu.
    h.RunTo(c.option + kEnter + kEsc);
    EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU");
    EXPECT_EQ(h.At(22, 19, 10), "Command: 0");
  }

  // "9" is an option only while the last billing can be voided.
  Receivables nine;
  nine.RunTo("9" + kEnter);
  // Row 19 is where the void option would stand; its 21 characters must be blank.
  EXPECT_EQ(nine.At(19, 19, 21), std::string(21, ' '));
  EXPECT_EQ(nine.At(22, 19, 10), "Command: 0");
  EXPECT_EQ(nine.con.Col(), 28);
}

// The menu offers the void by the times of the billing's files, without
// reading them; choosing it checks their contents before anything is put
// back.
TEST(ReceivablesStart, TheVoidLineGoesWithALaterWriteAndTheVoidFindsAChangedContent) {
  const std::string voidLine = "9 - Void Last Billing";
  {
    test::Billing h;
    h.RunTo(test::Billing::Bill());
    ASSERT_EQ(h.At(19, 19, 21), voidLine) << h.Dump();
    const auto data = h.dir.Path() / "DATA";
    // One second past the backup counts as a later write, and the offer goes.
    std::filesystem::last_write_time(
        data / "CUSTOMER.MAS",
        std::filesystem::last_write_time(data / "DEC89.BAK") + std::chrono::seconds(1));
    h.RunTo("");
    EXPECT_EQ(h.At(19, 19, 21), std::string(21, ' '));
  }
  test::Billing h;
  h.RunTo(test::Billing::Bill());
  const auto customers = h.dir.Path() / "DATA" / "CUSTOMER.MAS";
  const auto time = std::filesystem::last_write_time(customers);
  std::string c = h.Data("CUSTOMER.MAS");
  // Whatever the byte was, it now differs, and the length stays the same.
  c[20] = c[20] == 'X' ? 'Y' : 'X';
  h.PutData("CUSTOMER.MAS", c);
  // Puts the old time back so that the menu still offers the void and only the comparison of
  // contents can refuse it.
  std::filesystem::last_write_time(customers, time);
  // Taken after the change, so equality at the end means the refused void wrote nothing.
  const auto files = test::InstallationFiles(h.dir);
  h.RunTo("");
  EXPECT_EQ(h.At(19, 19, 21), voidLine);
  h.RunTo(test::Answer("9"));
  EXPECT_EQ(TrimBlanks(h.Notice()),
            "DATA\\CUSTOMER.MAS Has Changed Since Billing DEC89 ... key to CONTINUE")
      << h.Dump();
  EXPECT_EQ(test::InstallationFiles(h.dir), files);
}

TEST(ReceivablesStart, LeavingHandsBackToRelk) {
  // Enter alone takes the default 0, so these are three ways to the same exit.
  for (const std::string& keys : {kEnter, "0" + kEnter, kEsc}) {
    Receivables h;
    h.RunToRelk(keys);
    EXPECT_EQ(h.launcher.Started(), std::vector<std::string>{"RELK"});
  }
}

TEST(ReceivablesStart, FailedHandBackPromptsOnceAndRetries) {
  test::ExpectAFailedHandBackPromptsOnceAndRetries<Receivables>();
}

TEST(ReceivablesStart, AMissingDataFolderIsToldAndHandsBackToRelk) {
  Receivables h;
  std::filesystem::remove_all(h.dir.Path() / "DATA");
  h.RunTo("");
  EXPECT_EQ(TrimBlanks(h.Row(7)),
            "The data folder DATA\\ (line 8 of the system file) does not exist")
      << h.Dump();
  EXPECT_EQ(h.terminal.Bells(), 1);
  h.RunToRelk(" ");
  EXPECT_EQ(h.launcher.Started(), std::vector<std::string>{"RELK"});
  // The missing folder is reported, not made.
  EXPECT_FALSE(std::filesystem::exists(h.dir.Path() / "DATA"));
}

TEST(ReceivablesStart, DataFolderInUseTurnsTheProgramAway) {
  Receivables h(std::vector<bool>{}, false);
  test::ExpectALockedDataFolderTurnsTheProgramAway(h);
}

}  // namespace
}  // namespace relk
