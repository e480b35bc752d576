// A billing through the screens of option 4: the prompts in their order,
// the plan, the files it leaves and the statements on the printer stream;
// the billing date refused and questioned, the name refused, the void of
// the last billing and a billing again.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "common/commit.h"
#include "receivables/billing.h"
#include "receivables/billing_history.h"
#include "tests/receivables/billing_screen_fixture.h"
#include "tests/receivables/fault_runs.h"
#include "tests/support/installation_files.h"

namespace relk {
namespace {

using test::Answer;
using test::Billing;
using test::kEnter;
using test::kEsc;
using test::RegisterLineOf;

// A BILLED line for the history, as a billing of that date writes it.
std::string HistoryWith(const std::string& date, const std::string& name) {
  HistoryEntry e;
  e.kind = HistoryKind::kBilled;
  e.date = date;
  e.name = name;
  e.written = date;
  return FormatHistoryLine(e) + "\r\n";
}

TEST(BillingScreen, PromptsInOrderThenThePlan) {
  Billing h;
  h.RunTo("4" + kEnter);
  EXPECT_EQ(h.At(2, 29, 22), "BILLING AND STATEMENTS");
  EXPECT_EQ(h.At(6, 5, 22), "Billing Date: 12/24/89");  // today as the default
  EXPECT_EQ(h.Bg(6, 19), 3);

  h.RunTo("4" + kEnter + Answer("12/31/89"));
  EXPECT_TRUE(h.OnScreen("Name of Transaction Data File (ENTER for Directory): ")) << h.Dump();

  h.RunTo("4" + kEnter + Answer("12/31/89") + Answer("JAN"));
  EXPECT_TRUE(h.OnScreen("Billing of 12/31/89   Period File JAN.TRN")) << h.Dump();
  EXPECT_EQ(h.At(8, 5, 43), "Name for the Billing Register and Summary: ");

  h.RunTo("4" + kEnter + Answer("12/31/89") + Answer("JAN") + Answer(" dec 89.reg"));
  EXPECT_EQ(h.At(8, 48, 5), "DEC89");  // cleaned as the picker cleans
  EXPECT_EQ(h.At(10, 5, 28), "Print Statements (Y or N): Y");

  h.RunTo(Billing::ToPlan());
  EXPECT_EQ(h.At(6, 5, 35), "Customers to Bill:                3") << h.Dump();
  EXPECT_EQ(h.At(7, 5, 32), "Statement Numbers:        1 to 3");
  EXPECT_EQ(h.At(8, 5, 35), "Previous Balances:           150.00");
  EXPECT_EQ(h.At(9, 5, 35), "Payments:                     80.00");
  EXPECT_EQ(h.At(10, 5, 35), "Charges:                     140.00");
  EXPECT_EQ(h.At(11, 5, 35), "Billed:                      210.00");
  EXPECT_EQ(h.At(12, 5, 35), "Transactions to Post:             2");
  EXPECT_TRUE(h.OnScreen("Automatic Charges: 1"));
  EXPECT_TRUE(h.OnScreen("     8 RENT                     DUNN         Dunn & Sons"));
  EXPECT_TRUE(h.OnScreen("100.00"));
  EXPECT_EQ(h.At(24, 5, 32), "Bill These Customers (Y or N): N");

  // "N" (the default) bills nothing.
  const std::string before = h.Data("CUSTOMER.MAS") + h.Data("JAN.TRN");
  h.RunTo(Billing::ToPlan() + kEnter);
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU");
  EXPECT_EQ(h.Data("CUSTOMER.MAS") + h.Data("JAN.TRN"), before);
  EXPECT_FALSE(h.HasData("DEC89.REG"));
  EXPECT_TRUE(h.printer.Bytes().empty());
}

TEST(BillingScreen, BillingWritesTheFilesAndPrintsTheStatements) {
  Billing h;
  h.RunTo(Billing::Bill());
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU") << h.Dump();
  for (const char* name : {"DEC89.REG", "DEC89.BSM", "DEC89.STM", "DEC89.PST"})
    EXPECT_TRUE(h.HasData(name)) << name;

  // The register: one line per customer billed, the amounts in their
  // columns; CLARK (nothing owed, no activity) has none.
  const std::string reg = h.Data("DEC89.REG");
  struct Line {
    std::string id, previous, payments, charges, billed;
  } lines[] = {
      {"ACME", "    150.00", "     80.00", "      0.00", "     70.00"},
      {"BAKER", "      0.00", "      0.00", "     40.00", "     40.00"},
      {"DUNN", "      0.00", "      0.00", "    100.00", "    100.00"},
  };
  int number = 1;
  for (const Line& l : lines) {
    SCOPED_TRACE(l.id);
    test::RegisterColumns c = RegisterLineOf(reg, l.id);
    ASSERT_TRUE(c.found) << reg;
    EXPECT_EQ(c.previous, l.previous);
    EXPECT_EQ(c.payments, l.payments);
    EXPECT_EQ(c.charges, l.charges);
    EXPECT_EQ(c.billed, l.billed);
    EXPECT_NE(c.start.find(std::to_string(number++)), std::string::npos) << c.start;
    EXPECT_NE(c.start.find("12/31/89"), std::string::npos) << c.start;
  }
  EXPECT_FALSE(RegisterLineOf(reg, "CLARK").found);

  // The statements went to the printer stream as written into DEC89.STM.
  EXPECT_EQ(h.printer.Bytes(), h.Data("DEC89.STM"));
  EXPECT_NE(h.printer.Bytes().find("Dunn & Sons"), std::string::npos);
  // Every transaction of the period billed; the posting log begun anew.
  EXPECT_EQ(test::GetBytes<char>(h.Record("JAN.TRN", 117, 1), 115), '0');
  EXPECT_EQ(test::GetBytes<char>(h.Record("JAN.TRN", 117, 2), 114), '0');
  EXPECT_EQ(h.Data("POSTING.LOG").size() % 131, 0u);
  EXPECT_EQ(DecodeSystemRecord(h.dir.Read("RELK.SYS")).LASTSTMT, 3);
}

TEST(BillingScreen, NoStatementsPrintedWhenNotAskedOrFormatX) {
  {
    Billing h;
    h.RunTo(Billing::ToPlan("12/31/89", "DEC89", "N") + Answer("Y") + " ");
    EXPECT_TRUE(h.HasData("DEC89.STM"));
    EXPECT_TRUE(h.printer.Bytes().empty());
  }
  {
    Billing h;
    SystemRecord r = test::SampleSystemRecord();
    r.DATAPATH = "DATA\\";
    r.STMTFORMAT = "X";
    h.dir.Write("RELK.SYS", EncodeSystemRecord(r));
    h.RunTo(Billing::ToPlan() + Answer("Y") + " ");
    EXPECT_TRUE(h.HasData("DEC89.STM"));
    EXPECT_TRUE(h.printer.Bytes().empty());
  }
}

TEST(BillingScreen, QuestionedTransactionsOfThePeriodPostedOnlyAfterYes) {
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    Billing h;
    // Labour for DUNN under another summary category than its category's.
    h.PutData("JAN.TRN", h.Data("JAN.TRN") + test::Trn{.tid = "DUNN",
                                                       .tdate = "891222",
                                                       .transid = 3,
                                                       .descr = "LABOUR",
                                                       .total = 40,
                                                       .summaryno = 11,
                                                       .transcat = 2}
                                                 .Bytes());
    h.RunTo(Billing::ToPlan());
    EXPECT_TRUE(h.OnScreen("Please Check This Transaction:")) << h.Dump();
    EXPECT_TRUE(h.OnScreen("    3  DUNN          12/22/89  LABOUR"));
    EXPECT_TRUE(h.OnScreen("Post This Transaction (Y or N): N"));
    h.RunTo(Billing::ToPlan() + Answer(yes ? "Y" : "N"));
    EXPECT_EQ(h.At(12, 5, 35),
              yes ? "Transactions to Post:             3" : "Transactions to Post:             2")
        << h.Dump();
    EXPECT_EQ(h.OnScreen("Left Unposted:"), !yes);
    h.RunTo(Billing::ToPlan() + Answer(yes ? "Y" : "N") + Answer("Y") + " " + " ");
    const std::string rec = h.Record("JAN.TRN", 117, 3);
    EXPECT_EQ(rec.substr(114, 2), yes ? "00" : "11");
    EXPECT_EQ(test::RegisterLineOf(h.Data("DEC89.REG"), "DUNN").charges,
              yes ? "    140.00" : "    100.00");
  }
}

TEST(BillingScreen, BillingDateRefusedOrQuestioned) {
  // Not a date, then a date not later than the last billing: told, asked
  // again.
  {
    Billing h;
    h.PutData("BILLING.HST", HistoryWith("891231", "DEC89"));
    h.RunTo("4" + kEnter + Answer("13/45/89"));
    EXPECT_EQ(TrimBlanks(h.Notice()), "Not a Valid Date ... key to CONTINUE");
    h.RunTo("4" + kEnter + Answer("12/31/89"));
    EXPECT_EQ(TrimBlanks(h.Notice()),
              "Must Be Later Than the Last Billing (12/31/89) ... key to CONTINUE")
        << h.Dump();
    h.RunTo("4" + kEnter + Answer("12/31/89") + " ");
    EXPECT_EQ(h.At(6, 5, 14), "Billing Date: ");
    EXPECT_FALSE(h.OnScreen("Name of Transaction Data File"));
  }
  // Less than 20 days after the last billing: asked; "N" (the default)
  // asks for the date again, "Y" goes on.
  {
    Billing h;
    h.PutData("BILLING.HST", HistoryWith("891215", "MID89"));
    h.RunTo("4" + kEnter + Answer("12/31/89"));
    EXPECT_EQ(h.At(7, 5, 49), "Last Billing Was 12/15/89. Bill Again (Y or N): N") << h.Dump();
    h.RunTo("4" + kEnter + Answer("12/31/89") + kEnter);
    EXPECT_EQ(h.At(7, 5, 20), std::string(20, ' '));
    EXPECT_EQ(h.con.Row(), 6);
    h.RunTo("4" + kEnter + Answer("12/31/89") + Answer("Y"));
    EXPECT_TRUE(h.OnScreen("Name of Transaction Data File (ENTER for Directory): "));
    h.RunTo("4" + kEnter + Answer("12/31/89") + Answer("Y") + Answer("JAN") + Answer("DEC89") +
            Answer("Y") + Answer("Y") + " " + " ");
    EXPECT_TRUE(h.HasData("DEC89.REG"));
  }
  // Escape at the date leaves for the menu, nothing written.
  Billing h;
  h.RunTo("4" + kEnter + kEsc);
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU");
}

// Rows 3 to 25 as text, blanks at the ends removed, empty rows left out.
std::vector<std::string> ShownRows(const Billing& h) {
  std::vector<std::string> rows;
  for (int r = 3; r <= 25; ++r) {
    std::string t = TrimBlanks(h.Row(r));
    if (!t.empty()) rows.push_back(t);
  }
  return rows;
}

TEST(BillingScreen, ARefusalIsANoticeAndTheScreenIsDrawnAgain) {
  struct Case {
    const char* name;
    std::string keys;  // up to the refusal
    std::string notice;
    std::vector<std::string> rows;  // after the key
  };
  const Case cases[] = {
      {"not a date",
       "4" + kEnter + Answer("13/45/89"),
       "Not a Valid Date ... key to CONTINUE",
       {"Billing Date: 12/24/89"}},
      {"not later than the last billing",
       "4" + kEnter + Answer("12/31/89"),
       "Must Be Later Than the Last Billing (12/31/89) ... key to CONTINUE",
       {"Billing Date: 12/31/89"}},
      {"billing files there",
       // The first billing of 1990 asks about the year 1989 first.
       "4" + kEnter + Answer("01/31/90") + Answer("Y") + Answer("JAN") + Answer("DEC89"),
       "DATA\\DEC89.REG Exists Already: Choose Another Name ... key to CONTINUE",
       {"Billing of 01/31/90   Period File JAN.TRN",
        "Name for the Billing Register and Summary: " + std::string(8, static_cast<char>(176))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Billing h;
    h.PutData("BILLING.HST", HistoryWith("891231", "DEC89"));
    h.PutData("DEC89.REG", "kept");
    h.RunTo(c.keys);
    EXPECT_EQ(TrimBlanks(h.Notice()), c.notice) << h.Dump();
    h.RunTo(c.keys + " ");
    EXPECT_EQ(TrimBlanks(h.Notice()), "");
    EXPECT_EQ(TrimBlanks(h.Row(2)), "BILLING AND STATEMENTS");
    EXPECT_EQ(ShownRows(h), c.rows) << h.Dump();
  }
}

TEST(BillingScreen, ThePeriodFileMustBeThere) {
  // A name not on file is told by its name and asked again; nothing is
  // created, and Escape leaves no file behind.
  Billing h;
  const std::string keys = "4" + kEnter + Answer("12/31/89") + Answer("janx");
  h.RunTo(keys);
  EXPECT_TRUE(h.OnScreen("JANX.TRN Does Not Exist")) << h.Dump();
  EXPECT_FALSE(h.HasData("JANX.TRN"));
  h.RunTo(keys + " ");
  EXPECT_TRUE(h.OnScreen("Name of Transaction Data File (ENTER for Directory): "));
  h.RunTo(keys + " " + kEsc);
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU");
  EXPECT_FALSE(h.HasData("JANX.TRN"));
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(h.dir.Path() / "DATA"))
    if (e.path().extension() == ".TRN") files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"JAN.TRN"});
  // The entry of transactions still starts a new period file.
  Billing entry;
  entry.RunTo("1" + kEnter + Answer("FEB"));
  EXPECT_TRUE(entry.HasData("FEB.TRN"));
  EXPECT_EQ(entry.Data("FEB.TRN"), "");
}

TEST(BillingScreen, ABillingOfNobodyIsRefusedBeforeAnythingIsWritten) {
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present ? "empty" : "missing");
    Billing h;
    if (present)
      h.PutData("CUSTOMER.MAS", "");
    else
      std::filesystem::remove(h.dir.Path() / "DATA" / "CUSTOMER.MAS");
    const auto before = test::InstallationFiles(h.dir);
    h.RunTo(Billing::ToPlan());
    EXPECT_TRUE(test::Told(h, "There Are No Customers to Bill")) << h.Dump();
    h.RunTo(Billing::ToPlan() + " ");
    EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU") << h.Dump();
    EXPECT_EQ(test::InstallationFiles(h.dir), before);
  }
}

TEST(BillingScreen, ThePlansFiguresGetTheRoomTheyNeed) {
  // 328 customers owing 4 000 000.00 each; 32 765 charges of 50 000.00
  // spread over them and two for nobody (left unposted): 32 767 records.
  std::vector<test::Cust> customers;
  for (int c = 1; c <= 328; ++c) {
    std::string id = std::to_string(c);
    customers.push_back({.id = "C" + std::string(3 - id.size(), '0') + id, .balance = 4000000});
  }
  std::vector<test::Trn> period;
  period.reserve(32767);
  for (int n = 1; n <= 32767; ++n)
    period.push_back({.tid = n > 32765 ? "ZZZ" : customers[static_cast<size_t>(n) % 328].id,
                      .transid = static_cast<int16_t>(n),
                      .descr = "LABOUR",
                      .total = 50000,
                      .summaryno = 10,
                      .transcat = 2});
  Billing h;
  h.PutData("CUSTOMER.MAS", test::FileOf(customers));
  h.PutData("JAN.TRN", test::FileOf(period));
  h.RunTo(Billing::ToPlan());
  ASSERT_TRUE(h.OnScreen("Bill These Customers (Y or N): N")) << h.Dump();
  auto words = [](const std::string& row) {
    std::vector<std::string> out;
    std::istringstream in(row);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  };
  using Words = std::vector<std::string>;
  const std::pair<int, Words> figures[] = {
      {6, {"Customers", "to", "Bill:", "328"}},
      {8, {"Previous", "Balances:", "1312000000.00"}},
      {9, {"Payments:", "0.00"}},
      {10, {"Charges:", "1638250000.00"}},
      {11, {"Billed:", "2950250000.00"}},
      {12, {"Transactions", "to", "Post:", "32765"}},
      {13, {"Left", "Unposted:", "2"}},
  };
  for (const auto& [row, expected] : figures) {
    EXPECT_EQ(words(h.Row(row)), expected) << row << "\n" << h.Dump();
    // Right-aligned in one column.
    EXPECT_EQ(h.Row(row).find_last_not_of(' '), h.Row(8).find_last_not_of(' ')) << row;
  }
  EXPECT_EQ(h.At(7, 5, 34), "Statement Numbers:        1 to 328");
  EXPECT_EQ(TrimBlanks(h.Row(14)), "(refused or questioned: see Post Transactions)");
  // Nothing ran past column 80 onto the next row (every line of the figures
  // starts at column 5).
  for (int r = 3; r <= 14; ++r) EXPECT_EQ(h.At(r, 1, 4), "    ") << r << "\n" << h.Dump();
}

TEST(BillingScreen, NameOfExistingBillingFilesRefused) {
  for (const char* existing : {"DEC89.REG", "DEC89.BSM", "DEC89.STM"}) {
    SCOPED_TRACE(existing);
    Billing h;
    h.PutData(existing, "kept");
    h.RunTo("4" + kEnter + Answer("12/31/89") + Answer("JAN") + Answer("DEC89"));
    BillingName n = CheckBillingName(h.fs, "DATA\\", "DEC89");
    ASSERT_EQ(n.check, NameCheck::kExists);
    EXPECT_EQ(TrimBlanks(h.Notice()), NameProblem(n) + " ... key to CONTINUE");
    // Asked again; another name bills, the file stays as it was.
    h.RunTo("4" + kEnter + Answer("12/31/89") + Answer("JAN") + Answer("DEC89") + " " +
            Answer("DEC89B") + Answer("Y") + Answer("Y") + " " + " ");
    EXPECT_EQ(h.Data(existing), "kept");
    EXPECT_TRUE(h.HasData("DEC89B.REG"));
  }
}

TEST(BillingScreen, VoidThenBillAgain) {
  Billing h;
  const std::string names[] = {"CUSTOMER.MAS", "TRANS.CAT", "SUMMARY.CAT", "JAN.TRN"};
  std::vector<std::string> before;
  for (const std::string& n : names) before.push_back(h.Data(n));
  const std::string sysBefore = h.dir.Read("RELK.SYS");

  // No billing yet: no void line, and "9" is not an option.
  h.RunTo("");
  EXPECT_EQ(h.At(19, 19, 21), std::string(21, ' '));

  h.RunTo(Billing::Bill());
  EXPECT_EQ(h.At(19, 19, 21), "9 - Void Last Billing") << h.Dump();
  const std::string reg = h.Data("DEC89.REG");
  const std::string stm = h.Data("DEC89.STM");

  h.RunTo(Answer("9"));
  EXPECT_EQ(h.At(2, 32, 17), "VOID LAST BILLING");
  EXPECT_TRUE(h.OnScreen("Billing DEC89 of 12/31/89"));
  EXPECT_TRUE(h.OnScreen("Void This Billing (Y or N): N"));

  h.RunTo(Answer("9") + Answer("Y"));
  EXPECT_EQ(TrimBlanks(h.Notice()), "Billing DEC89 Voided ... key to CONTINUE");
  for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(h.Data(names[i]), before[i]) << names[i];
  EXPECT_EQ(h.dir.Read("RELK.SYS"), sysBefore);
  for (const char* name : {"DEC89.REG", "DEC89.BSM", "DEC89.STM", "DEC89.PST"})
    EXPECT_FALSE(h.HasData(name)) << name;
  EXPECT_NE(h.Data("BILLING.HST").find("VOIDED"), std::string::npos);

  // The menu without the void line; the same billing again gives the same
  // register and statements.
  h.RunTo("");
  EXPECT_EQ(h.At(19, 19, 21), std::string(21, ' '));
  h.printer.Clear();
  h.RunTo(Billing::Bill());
  EXPECT_EQ(h.Data("DEC89.REG"), reg);
  EXPECT_EQ(h.Data("DEC89.STM"), stm);
  EXPECT_EQ(h.printer.Bytes(), stm);
}

TEST(BillingScreen, NoVoidOnceSomethingIsPosted) {
  Billing h;
  h.PutData("FEB.TRN", test::FileOf(std::vector<test::Trn>{
                           {.tid = "DUNN", .transid = 1, .total = 5, .summaryno = 10}}));
  // Bill, then post FEB.TRN (no journal): the void line is gone.
  h.RunTo(Billing::Bill() + "3" + kEnter + Answer("FEB") + Answer("N") + Answer("Y") + " ");
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU") << h.Dump();
  EXPECT_EQ(h.At(19, 19, 21), std::string(21, ' '));
  h.RunTo(Answer("9"));
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU");
  EXPECT_TRUE(h.HasData("DEC89.REG"));
}

// ---- Faults during a billing, its void and the close of the year -----------

namespace faults {

using test::Ending;
using test::Fault;
using test::RunWithFault;
using test::StartAgain;

// Every file of the installation (the system file, the data folder and the
// kept copies), by path; the commit's temporary files left out.
std::map<std::string, std::string> Tree(const Billing& h) {
  return test::InstallationFiles(h.dir);
}

}  // namespace faults

// A billing, the void of it and the close of the year each change many
// files in one commit. Whatever step fails, the program never goes on with
// the change half made: every file is as before or as after, or it says so
// and ends, and the next program to start finishes the change.
TEST(BillingScreen, AFaultAtAnyStepOfABillingAVoidOrACloseLeavesAllOldOrAllNew) {
  using namespace faults;
  struct Flow {
    std::string name, setup, keys;
  } flows[] = {
      {"billing", "", Billing::Bill()},
      {"void", Billing::Bill(), Answer("9") + Answer("Y")},
      {"close", Billing::Bill(), "7" + kEnter + Answer("Y") + kEnter + Answer("N") + Answer("N")},
  };
  for (const Flow& flow : flows) {
    SCOPED_TRACE(flow.name);
    Billing clean;
    if (!flow.setup.empty()) clean.RunTo(flow.setup);
    const auto before = Tree(clean);
    int steps = 0;
    ASSERT_EQ(RunWithFault(clean, flow.keys, 0, Fault::kNone, &steps), Ending::kBackToRelk)
        << clean.Dump();
    const auto after = Tree(clean);
    ASSERT_NE(before, after);

    int unfinishedRuns = 0;
    for (int at = 1; at <= steps; ++at) {
      SCOPED_TRACE("fail at " + std::to_string(at));
      Billing h;
      if (!flow.setup.empty()) h.RunTo(flow.setup);
      const Ending e = RunWithFault(h, flow.keys, at, Fault::kFail);
      const bool unfinished =
          h.OnScreen("The change was made but could not be carried out to the end:");
      const auto now = Tree(h);
      if (unfinished) {
        EXPECT_EQ(e, Ending::kUnfinishedChange);
        ++unfinishedRuns;
      } else {
        EXPECT_TRUE(now == before || now == after) << h.Dump();
      }
      StartAgain(h);
      const auto settled = Tree(h);
      EXPECT_TRUE(settled == before || settled == after);
      if (unfinished) {
        EXPECT_TRUE(settled == after);
      }
    }
    EXPECT_GT(unfinishedRuns, 0);
  }
}

}  // namespace
}  // namespace relk
