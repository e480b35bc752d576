// The close of the year: the year's summary kept twice and zeroed, the
// customers' YTD listed and zeroed, the category totals cleared on request,
// and the refusals.
#include "receivables/year_end.h"

#include <gtest/gtest.h>

#include "receivables/billing.h"
#include "tests/receivables/billing_fixture.h"
#include "tests/support/faulty_filesystem.h"

namespace relk::test {
namespace {

// Decodes RELK.SYS from disk on each call, so a close gets the record as the installation holds it
// at that moment, after a billing too.
SystemRecord System(const BillingHarness& h) {
  return DecodeSystemRecord(h.dir.Read("RELK.SYS"));
}

// An installation after a billing: RELK.SUM holds the year so far, the
// customers have YTD amounts, the categories totals.
void Billed(BillingHarness& h) {
  // The period has to be in place before PlanBilling looks at the installation; RunBilling then
  // carries out the plan it returned. The ASSERT macros return from the function they stand in,
  // which is why this helper is void.
  h.WritePeriod();
  BillingPlanResult p = PlanBilling(h.fs, kPrefix, h.Request("261231", "DEC26"));
  ASSERT_TRUE(p.ok) << p.error;
  ASSERT_TRUE(RunBilling(h.fs, p.plan).ok);
}

TEST(YearEnd, DefaultYearIsTheLastBillingsElseToday) {
  BillingHarness h;
  // Nothing has been billed yet, so the year comes from the date passed in: 270105 gives 27.
  EXPECT_EQ(DefaultCloseYear(ReadBillingHistory(h.fs, kPrefix).history, "270105"), "27");
  Billed(h);
  // The billing dated 261231 now decides, so the same January date gives 26.
  EXPECT_EQ(DefaultCloseYear(ReadBillingHistory(h.fs, kPrefix).history, "270105"), "26");
}

TEST(YearEnd, ClosesWithoutTheCategoryTotals) {
  BillingHarness h;
  Billed(h);
  const std::string sum = h.File("RELK.SUM");
  const std::string cats = h.File("TRANS.CAT");
  const std::string summary = h.File("SUMMARY.CAT");
  long long ytd = 0;
  // Summed in whole cents, so the comparison with the listed total is exact. The sum must not be
  // zero, or the later check for zeroed amounts would prove nothing.
  for (const RawCustomer& c : h.Customers()) ytd += Cents(c.ytd);
  ASSERT_NE(ytd, 0);

  ASSERT_TRUE(CheckCloseYear(h.fs, kPrefix, "26"));
  CloseResult r = CloseYear(h.fs, kPrefix, System(h), {"26", false, "270105"});
  ASSERT_TRUE(r.ok) << r.error;

  EXPECT_EQ(h.File("RELK26.SUM"), sum);
  EXPECT_EQ(h.File("YTD26.BSM"), sum);
  // RELK.SUM stays in place after the close, as 184 zero bytes; the year's figures live on only in
  // the two copies.
  EXPECT_EQ(h.File("RELK.SUM"), std::string(184, '\0'));
  for (const RawCustomer& c : h.Customers()) EXPECT_EQ(c.ytd, 0) << c.tid;
  EXPECT_EQ(h.File("TRANS.CAT"), cats);
  EXPECT_EQ(h.File("SUMMARY.CAT"), summary);

  // The list: a line per customer with its YTD, then the total.
  const std::string list = h.File("YTD26.STM");
  EXPECT_EQ(list, r.list);
  EXPECT_EQ(list.back(), '\f');
  EXPECT_NE(list.find("A100"), std::string::npos);
  EXPECT_NE(list.find("E500"), std::string::npos);
  EXPECT_EQ(Cents(r.ytdTotal), ytd);
  // The amount starts 45 characters after the T of TOTAL: the word's 5 and 40 blanks.
  EXPECT_NE(list.find("TOTAL" + std::string(40, ' ') + FormatMask(r.ytdTotal, "########.##")),
            std::string::npos);
  EXPECT_EQ(r.customers, 5);

  HistoryRead hist = ReadBillingHistory(h.fs, kPrefix);
  EXPECT_EQ(hist.history.entries.back().kind, HistoryKind::kClosed);
  EXPECT_EQ(hist.history.entries.back().name, "YTD26");
}

TEST(YearEnd, ClosesWithTheCategoryTotals) {
  BillingHarness h;
  Billed(h);
  const std::string before = h.File("TRANS.CAT");
  const std::string summaryBefore = h.File("SUMMARY.CAT");
  CloseResult r = CloseYear(h.fs, kPrefix, System(h), {"26", true, "270105"});
  ASSERT_TRUE(r.ok) << r.error;
  const std::string cats = h.File("TRANS.CAT");
  ASSERT_EQ(cats.size(), before.size());
  // Records are 201 bytes long. The cleared fields are a 4-byte single at 55 and doubles at 59 and
  // 67, ending at 75; with the first 55 bytes and the last 126, the checks cover the whole record.
  // In the third record o is 402 and its single lies at 457.
  for (size_t o = 0; o < cats.size(); o += 201) {
    EXPECT_EQ(RawSingle(cats, o + 55), 0);
    EXPECT_EQ(RawDouble(cats, o + 59), 0);
    EXPECT_EQ(RawDouble(cats, o + 67), 0);
    // Everything else as it was.
    EXPECT_EQ(cats.substr(o, 55), before.substr(o, 55));
    EXPECT_EQ(cats.substr(o + 75, 126), before.substr(o + 75, 126));
  }
  const std::string summary = h.File("SUMMARY.CAT");
  // Each of the 23 entries takes 29 bytes: 20 that stay, an 8-byte double that is cleared and the
  // status byte. For i = 1 the entry starts at 29, its double at 49 and its status at 57.
  for (size_t i = 0; i < 23; ++i) {
    EXPECT_EQ(RawDouble(summary, 29 * i + 20), 0);
    EXPECT_EQ(summary[29 * i + 28], summaryBefore[29 * i + 28]);  // SUMSTATUS kept
    EXPECT_EQ(summary.substr(29 * i, 20), summaryBefore.substr(29 * i, 20));
  }
}

TEST(YearEnd, Refusals) {
  {
    BillingHarness h;
    Billed(h);
    ASSERT_TRUE(CloseYear(h.fs, kPrefix, System(h), {"26", false, "270105"}).ok);
    // Taken after the first close, so the comparison below shows that the refused second one
    // changed no file.
    const auto now = h.Tree();
    CloseResult again = CloseYear(h.fs, kPrefix, System(h), {"26", false, "270105"});
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.check.refusal, CloseRefusal::kClosed);
    EXPECT_NE(again.error.find("RELK26.SUM"), std::string::npos) << again.error;
    EXPECT_EQ(h.Tree(), now);
  }
  {
    BillingHarness h;
    h.WritePeriod();  // two transactions posted and not billed
    const auto now = h.Tree();
    CloseResult r = CloseYear(h.fs, kPrefix, System(h), {"26", false, "270105"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.check.refusal, CloseRefusal::kLogNotEmpty);
    EXPECT_EQ(h.Tree(), now);
  }
  {
    BillingHarness h;
    h.Write("YTD26.BSM", "x");
    // One leftover copy is enough to refuse, even with a single byte in it, and is reported
    // differently from a year already closed.
    EXPECT_EQ(CheckCloseYear(h.fs, kPrefix, "26").refusal, CloseRefusal::kFilesExist);
    EXPECT_EQ(CheckCloseYear(h.fs, kPrefix, "2").refusal, CloseRefusal::kBadYear);
  }
  {
    // Without RELK.SUM the closed copies hold zeros.
    BillingHarness h;
    ASSERT_TRUE(CloseYear(h.fs, kPrefix, System(h), {"25", false, "260105"}).ok);
    EXPECT_EQ(h.File("RELK25.SUM"), std::string(184, '\0'));
  }
}

TEST(YearEnd, AllOldOrAllNewAtEveryStep) {
  std::map<std::string, std::string> before, after;
  int steps = 0;
  {
    BillingHarness h;
    Billed(h);
    before = h.Tree();
    // With kNone no step fails; this run only counts the steps and yields the finished state that
    // the faulty runs are compared with.
    FaultyFileSystem counting(h.dir.Path(), 0, Fault::kNone);
    ASSERT_TRUE(CloseYear(counting, kPrefix, System(h), {"26", true, "270105"}).ok);
    steps = counting.Steps();
    after = h.Tree();
  }
  for (Fault fault : {Fault::kFail, Fault::kKill}) {
    // Steps are numbered from 1, because the counter is raised before it is compared. Each pass
    // bills a new installation, so the billing must produce the same bytes every time for the
    // comparison with before to hold.
    for (int at = 1; at <= steps; ++at) {
      BillingHarness h;
      Billed(h);
      FaultyFileSystem faulty(h.dir.Path(), at, fault);
      try {
        (void)CloseYear(faulty, kPrefix, System(h), {"26", true, "270105"});
      } catch (const Killed&) {
      }
      // Recovery runs on the sound file system, as a restart after the fault would. It may undo
      // the close or complete it, but a mixture of old and new files fails the test.
      RecoveryResult rec = RecoverInterruptedCommit(h.fs, h.dir.Path() / "DATA");
      ASSERT_NE(rec.outcome, RecoveryOutcome::kFailed) << rec.error;
      auto tree = h.Tree();
      EXPECT_TRUE(tree == before || tree == after)
          << "fault " << static_cast<int>(fault) << " at step " << at;
    }
  }
}

}  // namespace
}  // namespace relk::test
