// The ageing: charges by age, payments and credits to the oldest charges
// first, a credit balance in Current; the aged receivables of the demo
// installation against CUSTOMER.MAS at any date; the CSV; and each
// statement's ageing at its billing, which sums to its amount due.
#include "receivables/ageing.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "receivables/billing.h"
#include "receivables/billing_history.h"
#include "receivables/billing_steps.h"
#include "tests/support/harness.h"
#include "tools/demo/demo_data.h"

namespace relk::test {
namespace {

const int kAsOf = *DayNumber("260630");

// An item age days before the date aged to.
AgeingItem Aged(int age, int64_t cents, int64_t pastDue = 0) {
  return {kAsOf - age, cents, pastDue};
}

TEST(AgeingModel, ChargesByAgePaymentsToTheOldestFirstCreditInCurrent) {
  struct Case {
    std::string name;
    std::vector<AgeingItem> items;
    std::array<int64_t, 4> want;
  } cases[] = {
      {"the columns' bounds",
       {Aged(0, 100), Aged(30, 100), Aged(31, 100), Aged(60, 100), Aged(61, 100), Aged(90, 100),
        Aged(91, 100)},
       {200, 200, 200, 100}},
      {"a payment goes to the oldest charge first",
       {Aged(100, 10000), Aged(40, 2500), Aged(10, 5000), Aged(5, -11000)},
       {5000, 1500, 0, 0}},
      {"what is left of a payment stands in Current below 0",
       {Aged(70, 4000), Aged(1, -10000)},
       {-6000, 0, 0, 0}},
      {"a credit standing pays a later charge",
       {Aged(80, -5000), Aged(10, 8000), Aged(5, 1000)},
       {4000, 0, 0, 0}},
      {"a charge posted late but dated earlier is paid first",
       {Aged(10, 10000), Aged(75, 7000), Aged(2, -7000)},
       {10000, 0, 0, 0}},
      {"the past due part of an opening balance is 30 days older",
       {Aged(20, 10000, 6000)},
       {4000, 6000, 0, 0}},
      {"an opening credit with a past due part",
       {Aged(65, 3000), Aged(20, -1000, 2000)},
       {0, 2000, 0, 0}},
      {"what is dated after the date is left out",
       {Aged(40, 500), Aged(-1, 10000), Aged(-3, -500)},
       {0, 500, 0, 0}},
      {"a payment of exactly what is owed leaves nothing",
       {Aged(95, 1234), Aged(0, -1234)},
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ageing a = AgeItems(c.items, kAsOf);
    EXPECT_EQ(a.cents, c.want);
    int64_t sum = 0;
    for (const AgeingItem& i : c.items)
      if (i.day <= kAsOf) sum += i.cents;
    EXPECT_EQ(a.TotalCents(), sum);
  }
}

// The demo installation, and after it a billing of MAR90.TRN at mid-month.
struct Demo : ::testing::Test {
  TempDir dir;
  FileSystem fs{dir.Path()};
  void SetUp() override {
    demo::DemoOptions options;
    std::string error;
    ASSERT_TRUE(demo::WriteDemoInstallation(fs, options, &error)) << error;
  }
  void BillMarch() {
    BillingRequest request{
        .date = "900315", .periodFile = "MAR90.TRN", .name = "MAR90A", .today = "900315"};
    BillingPlanResult first = PlanBilling(fs, "", request);
    ASSERT_TRUE(first.ok) << first.error;
    for (const PlanItem& item : first.plan.posting.items)
      if (!item.questions.empty()) request.postAlso.push_back(item.record);
    BillingPlanResult p = PlanBilling(fs, "", request);
    ASSERT_TRUE(p.ok) << p.error;
    ASSERT_TRUE(RunBilling(fs, p.plan).ok);
  }
};

// After the last posting each customer's total is what CUSTOMER.MAS says it
// owes; at an earlier date what its history had come to by then.
TEST_F(Demo, AgedTotalsAreWhatTheCustomersOweAtTheDate) {
  for (bool billed : {false, true}) {
    SCOPED_TRACE(billed ? "after MAR90A" : "the demo as written");
    if (billed) BillMarch();
    const PostedHistory h = LoadPostedHistory(fs, "");
    ASSERT_TRUE(h.ok);
    for (const std::string asOf : {"991231", "900131", "900220"}) {
      SCOPED_TRACE(asOf);
      const AgedReceivables r = LoadAgedReceivables(fs, "", asOf);
      ASSERT_TRUE(r.ok) << r.error;
      const int day = *DayNumber(asOf);
      std::map<std::string, int64_t> want;  // ID order
      if (asOf == std::string("991231")) {
        for (const auto& [id, owed] : h.owed)
          if (CentsOf(owed) != 0) want[id] = CentsOf(owed);
      } else {
        for (const PostedEntry& e : h.entries)
          if (e.day <= day) want[e.customer] += CentsOf(e.amount);
        std::erase_if(want, [](const auto& w) { return w.second == 0; });
      }
      ASSERT_FALSE(want.empty());
      std::map<std::string, int64_t> got;
      std::vector<std::string> order;
      Ageing sum;
      for (const AgedLine& l : r.lines) {
        // The ID as CUSTOMER.MAS holds it ("AB 12"), in the order of the
        // IDs without blanks.
        got[RemoveBlanks(l.id)] = l.ageing.TotalCents();
        order.push_back(RemoveBlanks(l.id));
        if (RemoveBlanks(l.id) == "AB12") {
          EXPECT_EQ(l.id, "AB 12");
        }
        EXPECT_FALSE(l.name.empty()) << l.id;
        for (size_t c = 0; c < kAgeColumns; ++c) sum.cents[c] += l.ageing.cents[c];
      }
      EXPECT_EQ(got, want);
      EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
      EXPECT_EQ(r.totals, sum);
      int64_t grand = 0;
      for (const auto& [id, cents] : want) grand += cents;
      EXPECT_EQ(r.totals.TotalCents(), grand);
    }
  }
}

// Every statement of a billing has its ageing line, and the line sums to
// the statement's amount due; some amounts are past due.
TEST_F(Demo, EveryStatementsAgeingSumsToItsAmountDue) {
  BillMarch();
  const std::optional<std::string> stm = fs.ReadAll("MAR90A.STM");
  ASSERT_TRUE(stm);
  const std::regex due(R"(AMOUNT DUE +\S* *(-?[0-9]*\.[0-9]{2}))");
  const std::regex ageing(
      R"(CURRENT +(-?[0-9]*\.[0-9]{2}) 31-60 +(-?[0-9]*\.[0-9]{2}) 61-90 +(-?[0-9]*\.[0-9]{2}) OVER 90 +(-?[0-9]*\.[0-9]{2}))");
  int statements = 0;
  bool pastDue = false;
  size_t at = 0;
  while (at < stm->size()) {
    const size_t end = stm->find('\f', at);
    const std::string page = stm->substr(at, end - at);
    at = end + 1;
    std::smatch d, a;
    if (!std::regex_search(page, d, due)) continue;  // a page continued
    ++statements;
    ASSERT_TRUE(std::regex_search(page, a, ageing)) << page;
    int64_t sum = 0;
    for (int i = 1; i <= 4; ++i) sum += CentsOf(std::stod(a[i].str()));
    EXPECT_EQ(sum, CentsOf(std::stod(d[1].str()))) << page;
    pastDue = pastDue || std::stod(a[2].str()) != 0 || std::stod(a[3].str()) != 0;
  }
  EXPECT_GT(statements, 30);
  EXPECT_TRUE(pastDue);
}

// At the billing the open log of the history gives way to the billing's
// log; what is dated after the billing counts at it; a history that does
// not come to the amount due has the difference aged as past due.
TEST(AgeingModel, StatementAgeingIsTheHistoryBeforeTheBillingAndItsLog) {
  auto entry = [](int age, double amount, HistorySource source) {
    PostedEntry e;
    e.day = kAsOf - age;
    e.amount = amount;
    e.source = source;
    return e;
  };
  const std::vector<PostedEntry> history = {entry(100, 50, HistorySource::kOpening),
                                            entry(45, 30, HistorySource::kBilling),
                                            entry(10, 999, HistorySource::kOpenLog)};
  TransactionRecord charge;
  charge.TDATE = DateOfDay(kAsOf - 5);
  charge.TOTAL = 20;
  charge.SALESTAX = 1.2;
  charge.SUMMARYNO = 9;
  TransactionRecord paid = charge;
  paid.TDATE = DateOfDay(kAsOf - 2);
  paid.TOTAL = -60;
  paid.SALESTAX = 0;
  paid.SUMMARYNO = 1;
  TransactionRecord later = charge;
  later.TDATE = DateOfDay(kAsOf + 3);
  later.TOTAL = 7;
  later.SALESTAX = 0;
  TransactionRecord neither = charge;
  neither.SUMMARYNO = 4;  // sales tax alone: no change to the owed
  const std::vector<TransactionRecord> log = {charge, paid, later, neither};
  // 50 + 30 + 21.20 - 60 + 7 = 48.20; the 60 pays the opening 50 and 10 of
  // the 30.
  Ageing want;
  want.cents = {2820, 2000, 0, 0};
  EXPECT_EQ(billing_steps::StatementAgeing(history, log, kAsOf, 48.20), want);
  // 10.00 more due than the history holds: past due at the first entry,
  // so the payment goes to it first.
  want.cents = {2820, 3000, 0, 0};
  EXPECT_EQ(billing_steps::StatementAgeing(history, log, kAsOf, 58.20), want);
}

TEST(AgeingModel, CsvForASpreadsheet) {
  AgedReceivables r;
  r.ok = true;
  r.asOf = "260630";
  Ageing a;
  a.cents = {-1050, 0, 123456, 5};
  Ageing b;
  b.cents = {999, 1, 0, 0};
  r.lines = {{"A100", "Smith, \"Bob\" & Co", a},
             {"B 200", "Brook\tLane Caf\x82", b}};  // code page 437: e acute
  EXPECT_EQ(AgedCsv(r),
            "ID,Name,Current,31-60,61-90,Over 90,Total\r\n"
            "\"A100\",\"Smith, \"\"Bob\"\" & Co\",-10.50,0.00,1234.56,0.05,1224.11\r\n"
            "\"B 200\",\"Brook Lane Caf\xC3\xA9\",9.99,0.01,0.00,0.00,10.00\r\n");
  EXPECT_EQ(AgedCsvName("260630"), "AGED260630.CSV");
}

}  // namespace
}  // namespace relk::test
