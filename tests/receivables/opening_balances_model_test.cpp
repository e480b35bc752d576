// Opening balances: set on accounts with no amounts, in one go, refused
// whole when one entry does not fit; no category or summary amount moves.
#include "receivables/opening_balances.h"

#include <gtest/gtest.h>

#include "receivables/accounting.h"
#include "tests/receivables/model_fixture.h"

namespace relk::test {
namespace {

struct OpeningTest : ::testing::Test {
  ModelHarness h;
  void SetUp() override {
    // Fresh accounts: every amount 0 but for A100.
    std::string bytes;
    bytes += EncodeCustomer(ModelHarness::Customer("A100", "N", "A", 0, 0, 5));
    bytes += EncodeCustomer(ModelHarness::Customer("B200", "Y", "A", 0, 0, 0));
    bytes += EncodeCustomer(ModelHarness::Customer("C300", "N", "I", 0, 0, 0));
    bytes += EncodeCustomer(ModelHarness::Customer("D4 00", "N", "A", 0, 0, 0));
    h.Write("CUSTOMER.MAS", bytes);
  }
};

TEST_F(OpeningTest, SetsTheAmountsAndTheControlTotal) {
  const std::string cat = h.File("TRANS.CAT"), sum = h.File("SUMMARY.CAT");
  std::vector<OpeningBalance> entries = {
      {"B200", 40.5, 100.125, 1200, 60, "778", "11/30/89"},
      {"D400", 0, -25, 80, 0, "", ""},  // a credit balance, found without the blank
  };
  OpeningResult r = SaveOpeningBalances(h.fs, kPrefix, entries, "891224");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(Cents(r.controlTotal), 4050 + 10013 - 2500);
  std::vector<RawCustomer> cs = h.Customers();
  EXPECT_EQ(cs[1].pastDue, 40.5);
  EXPECT_EQ(cs[1].balance, 100.13);
  EXPECT_EQ(cs[1].ytd, 1200);
  EXPECT_EQ(cs[1].lastAmt, 60);
  EXPECT_EQ(cs[1].ckNo, PadTo("778", 7));
  EXPECT_EQ(cs[1].ckDate, "11/30/89");
  EXPECT_EQ(cs[1].charges, 0);
  EXPECT_EQ(cs[1].payments, 0);
  EXPECT_EQ(cs[3].balance, -25);
  // The control total is the sum of the owed: the first billing's previous
  // balances.
  long long owed = 0;
  for (const RawCustomer& c : cs)
    if (c.tid != "A100") owed += Cents(c.Owed());
  EXPECT_EQ(owed, Cents(r.controlTotal));
  EXPECT_EQ(h.File("TRANS.CAT"), cat);
  EXPECT_EQ(h.File("SUMMARY.CAT"), sum);

  std::vector<std::string> list = OpeningControlList(entries, {"NAME OF B200", "NAME OF D4 00"},
                                                     "ACME", "12/24/89", "CUSTOMER");
  ASSERT_GE(list.size(), 6u);
  EXPECT_NE(list.back().find("115.63"), std::string::npos) << list.back();
  for (const std::string& l : list) EXPECT_LE(l.size(), 80u) << l;
}

TEST_F(OpeningTest, OneEntryThatDoesNotFitRefusesThemAll) {
  struct Case {
    OpeningBalance bad;
    OpeningCheck check;
  } cases[] = {
      {{"A100", 10, 0, 0, 0, "", ""}, OpeningCheck::kHasAmounts},
      {{"C300", -1, 0, 0, 0, "", ""}, OpeningCheck::kNegativePastDue},
      {{"C300", 1, 0, 0, -5, "", ""}, OpeningCheck::kNegativeLastPaid},
      {{"C300", 1, 0, 0, 5, "12345678", ""}, OpeningCheck::kBadCheckNumber},
      {{"C300", 1, 0, 0, 5, "12A", ""}, OpeningCheck::kBadCheckNumber},
      {{"Z999", 1, 0, 0, 0, "", ""}, OpeningCheck::kOk},  // no such account
      {{"B200", 1, 0, 0, 0, "", ""}, OpeningCheck::kOk},  // the same one twice
  };
  const std::string cus = h.File("CUSTOMER.MAS");
  for (const Case& c : cases) {
    OpeningResult r =
        SaveOpeningBalances(h.fs, kPrefix, {{"B200", 5, 5, 0, 0, "", ""}, c.bad}, "891224");
    EXPECT_FALSE(r) << c.bad.tid;
    EXPECT_EQ(r.refusedIndex, 1) << c.bad.tid;
    EXPECT_EQ(r.check, c.check) << c.bad.tid;
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(h.File("CUSTOMER.MAS"), cus);
  }
}

}  // namespace
}  // namespace relk::test
