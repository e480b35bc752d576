// A posting or a billing in a year after the last billing's, while that year
// is not closed: the question asked first (Enter = N: nothing happens), and
// the cases where it is not asked.
#include "receivables/year_check.h"

#include <gtest/gtest.h>

#include "tests/receivables/billing_screen_fixture.h"
#include "tests/receivables/receivables_fixture.h"

namespace relk {
namespace {

using test::Answer;
using test::Billing;
using test::kEnter;
using test::kEsc;
using test::Receivables;
using test::Trn;

// Ends the line with CR LF so that several results can be joined with + into one BILLING.HST. The
// date serves also as the date written, so a test gives one date for each entry.
std::string HistoryLine(HistoryKind kind, const std::string& date, const std::string& name) {
  HistoryEntry e;
  e.kind = kind;
  e.date = date;
  e.name = name;
  e.written = date;
  return FormatHistoryLine(e) + "\r\n";
}
std::string Billed(const std::string& date, const std::string& name) {
  return HistoryLine(HistoryKind::kBilled, date, name);
}

// Each case gets a fresh installation. Its history goes through ReadBillingHistory as a real file
// would, so the table checks the reading of the history and the year rule together.
TEST(YearCheck, AskedOnlyForALaterYearWhileTheLastBillingsYearIsOpen) {
  struct Case {
    const char* what;
    std::string history;
    bool closed;  // RELKyy.SUM of the last billing's year is there
    std::string date;
    // The two digits of the open year the question must name, or nullopt where nothing is to be
    // asked.
    std::optional<std::string> year;
  };
  // In the voided case JAN90 is billed and then voided, so the last billing falls back to DEC88
  // and 900105 must give "88"; were JAN90 still counted, the years would be equal and nothing
  // asked. The two century cases show that digits alone do not decide: 00 after 99 is a later
  // year, 99 after 00 is not.
  const Case cases[] = {
      {"no billing yet", "", false, "900105", std::nullopt},
      {"January after December", Billed("891231", "DEC89"), false, "900105", "89"},
      {"two years on", Billed("891231", "DEC89"), false, "910105", "89"},
      {"the same year", Billed("891130", "NOV89"), false, "891224", std::nullopt},
      {"the year closed", Billed("891231", "DEC89"), true, "900105", std::nullopt},
      {"a voided billing does not count",
       Billed("881231", "DEC88") + Billed("900102", "JAN90") +
           HistoryLine(HistoryKind::kVoided, "900102", "JAN90"),
       false, "900105", "88"},
      {"across the century", Billed("991231", "DEC99"), false, "000105", "99"},
      {"the century read as the day numbers read it", Billed("000131", "JAN00"), false, "991231",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Receivables h;
    if (!c.history.empty()) h.PutData("BILLING.HST", c.history);
    HistoryRead read = ReadBillingHistory(h.fs, "DATA\\");
    ASSERT_TRUE(read.ok);
    // The year comes from the last billing, not from c.date, because the summary must close the
    // year that would otherwise be asked about. The "89" only keeps an empty history from being
    // dereferenced.
    const std::string yy = read.history.LastBilling()
                               ? read.history.LastBilling()->date.substr(0, 2)
                               : std::string("89");
    if (c.closed) h.PutData("RELK" + yy + ".SUM", std::string(100, '\0'));
    EXPECT_EQ(UnclosedYearBefore(h.fs, "DATA\\", read.history, c.date), c.year);
  }
}

// The year 89 is part of the text, so a screen test that expects the question needs its last
// billing in 1989.
const std::string kQuestion = "The Year 89 Is Not Closed (Menu Option 7). Go On (Y or N): ";
const std::string kPostJan = "3" + kEnter + "JAN" + kEnter;

// December billed, January's transactions posted on 5 January.
struct January : Receivables {
  // The clock and the files are set before a program runs, so a test can still change either after
  // construction. With no RELK89.SUM put here, 1989 counts as open and a posting on 5 January 1990
  // must ask.
  January() {
    clock = FixedClock{Date{1990, 1, 5}};
    PutData("BILLING.HST", Billed("891231", "DEC89"));
    PutData("JAN.TRN", test::FileOf(std::vector<Trn>{
                           {.tid = "ACME",
                            .tdate = "900103",
                            .descr = "LABOUR",
                            .total = 40,
                            .summaryno = 10,
                            .transcat = 2},
                       }));
  }
};

TEST(YearCheck, APostingInTheNewYearAsksFirst) {
  January h;
  h.RunTo(kPostJan);
  // One cell more than the question is read, to see the N that stands there as the default answer.
  EXPECT_EQ(h.At(22, 5, static_cast<int>(kQuestion.size()) + 1), kQuestion + "N") << h.Dump();
  EXPECT_FALSE(h.OnScreen("Print a Posting Journal"));

  // Enter (N) or Escape: back at the menu, nothing posted.
  for (const std::string& key : {kEnter, kEsc}) {
    // A new installation for each key, so that what one key leaves behind cannot hide what the
    // other does.
    January n;
    const std::string trn = n.Data("JAN.TRN");
    n.RunTo(kPostJan + key);
    EXPECT_EQ(n.At(5, 32, 16), "RECEIVABLES MENU") << n.Dump();
    EXPECT_EQ(n.Data("JAN.TRN"), trn);
    EXPECT_FALSE(n.HasData("POSTING.LOG"));
  }

  // "Y": the row is cleared and the posting goes on.
  January y;
  y.RunTo(kPostJan + Answer("Y"));
  EXPECT_EQ(y.Row(22), std::string(80, ' '));
  EXPECT_TRUE(y.OnScreen("Print a Posting Journal (Y or N): Y")) << y.Dump();
  // The keys start again from the menu, with N for the journal and one more Y after it. The count
  // of 1 matches the single transaction in JAN.TRN.
  y.RunTo(kPostJan + Answer("Y") + Answer("N") + Answer("Y"));
  EXPECT_EQ(TrimBlanks(y.Notice()), "1 Transactions Posted ... key to CONTINUE") << y.Dump();
}

TEST(YearCheck, NotAskedOnceTheYearIsClosedOrInTheSameYear) {
  January closed;
  closed.PutData("RELK89.SUM", std::string(100, '\0'));
  closed.RunTo(kPostJan);
  // The journal prompt shows that the run got past the place of the question; without it the
  // missing question would prove little.
  EXPECT_TRUE(closed.OnScreen("Print a Posting Journal (Y or N): Y")) << closed.Dump();
  EXPECT_FALSE(closed.OnScreen("Is Not Closed"));

  January december;
  // JAN.TRN still holds a transaction dated 900103, yet nothing is asked: for a posting the day's
  // date counts, not the dates of the transactions.
  december.clock = FixedClock{Date{1989, 12, 31}};
  december.RunTo(kPostJan);
  EXPECT_TRUE(december.OnScreen("Print a Posting Journal (Y or N): Y")) << december.Dump();
  EXPECT_FALSE(december.OnScreen("Is Not Closed"));
}

TEST(YearCheck, ABillingDatedInTheNewYearAsksFirst) {
  Billing h;
  h.clock = FixedClock{Date{1990, 1, 31}};
  h.PutData("BILLING.HST", Billed("891231", "DEC89"));
  // Ends right after the billing date, where the question must come. The runs below add Enter to
  // take the N, or Y to go on.
  const std::string date = "4" + kEnter + Answer("01/31/90");
  h.RunTo(date);
  EXPECT_EQ(h.At(7, 5, static_cast<int>(kQuestion.size()) + 1), kQuestion + "N") << h.Dump();

  Billing n;
  n.clock = h.clock;
  n.PutData("BILLING.HST", Billed("891231", "DEC89"));
  n.RunTo(date + kEnter);
  EXPECT_EQ(n.At(5, 32, 16), "RECEIVABLES MENU") << n.Dump();

  // "Y": the period file is asked next. A billing still in 1989 is not asked.
  Billing y;
  y.clock = h.clock;
  y.PutData("BILLING.HST", Billed("891231", "DEC89"));
  y.RunTo(date + Answer("Y"));
  EXPECT_TRUE(y.OnScreen("Name of Transaction Data File")) << y.Dump();

  // The last billing and the typed date both fall in 89. No answer is typed after the date, so a
  // question would stop the run before the file name prompt.
  Billing same;
  same.PutData("BILLING.HST", Billed("891130", "NOV89"));
  same.RunTo("4" + kEnter + Answer("12/31/89"));
  EXPECT_TRUE(same.OnScreen("Name of Transaction Data File")) << same.Dump();
}

}  // namespace
}  // namespace relk
