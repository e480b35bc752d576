// The posted history: its order and sources, where a customer without an
// opening balance starts, the errors of damaged files, the index for
// duplicates, and the identity (the history summed is what CUSTOMER.MAS
// says each customer owes) on the demo installation through posting,
// billing, void and rebill, and the close of the year.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/system_file.h"
#include "receivables/billing.h"
#include "receivables/billing_backup.h"
#include "receivables/history.h"
#include "receivables/opening_balances.h"
#include "receivables/posting.h"
#include "receivables/posting_log.h"
#include "receivables/year_end.h"
#include "tests/receivables/model_fixture.h"
#include "tools/demo/demo_data.h"

namespace relk::test {
namespace {

// Builds a small receivables folder record by record, loads it with LoadPostedHistory and compares
// the entries, the look-ups and the sums with amounts worked out by hand. The helpers at the top
// encode single records and HistoryTest writes them as the files of two customers, so an amount
// changed there moves the expected figures of several tests. The tests after it use folders of
// their own. The last one takes a generated installation through posting, billing, void, second
// billing and year end, and each stage works on the files that the stage before it left.
TransactionRecord Posted(std::string tid, std::string date, int summaryNo, double total,
                         std::string comment = "") {
  TransactionRecord t;
  t.TID = tid;
  t.TDATE = date;
  t.DESCR = "D";
  t.COMMENT = comment;
  t.TOTAL = total;
  t.SUMMARYNO = static_cast<float>(summaryNo);
  t.QUANTITY = 1;
  t.POSTED = "0";
  t.BILLED = "1";
  t.DELETED = "1";
  return t;
}

// Each pair is the record number in the transaction file and the transaction, so a test can give
// numbers that are out of date order. An encoded entry takes 131 bytes: 12 for the file name, 2
// for the number and 117 for the transaction.
std::string LogOf(const std::vector<std::pair<int, TransactionRecord>>& items,
                  std::string file = "MARCH.TRN") {
  std::string bytes;
  for (const auto& [record, t] : items)
    bytes += EncodePostingLogEntry({file, record, EncodeTransaction(t)});
  return bytes;
}

std::string Billed(std::string name, std::string date, bool voided = false) {
  HistoryEntry e;
  e.kind = voided ? HistoryKind::kVoided : HistoryKind::kBilled;
  e.date = date;
  e.name = name;
  e.written = date;
  return FormatHistoryLine(e) + "\r\n";
}

// A register line: statement number, date, ID, the four columns.
std::string RegisterLine(std::string id, double previous) {
  // Ten columns, so 80 becomes five blanks and 80.00; the amount follows fields of 10, 10 and 14
  // characters. The 32 blanks after it stand for the other three columns.
  char amount[16];
  std::snprintf(amount, sizeof amount, "%10.2f", previous);
  return PadTo("1", 10) + PadTo("01/31/26", 10) + PadTo(id, 14) + amount + " " +
         std::string(32, ' ') + "\r\n";
}

std::string Opening(std::string id, std::string date, double pastDue, double balance) {
  return EncodeOpening({id, date, pastDue, balance});
}

// gtest makes a new fixture for each test, so a file changed in one test is whole again in the
// next. A loop inside one test has to call SetUp itself.
struct HistoryTest : ::testing::Test {
  ModelFolder h;
  // A100 and B200 with the amounts the files below add up to.
  void SetUp() override {
    // Owed is past due plus balance plus charges: 0 + 40 + 12 = 52.00 for A100 and 5.00 for B 200.
    // A100's history gives the same: 80.00 opening, -50.00 and 10.00 from JAN26, 0.00 and 12.00
    // from the log.
    h.Write("CUSTOMER.MAS", EncodeCustomer(ModelHarness::Customer("A100", "N", "A", 0, 40, 12)) +
                                EncodeCustomer(ModelHarness::Customer("B 200", "N", "A", 0, 0, 5)));
    h.Write("OPENING.HST", Opening("A100", "251220", 30, 50) + Opening("B 200", "251220", 0, 0));
    h.Write("BILLING.HST", Billed("JAN26", "260131") + Billed("FEB26", "260228") +
                               Billed("FEB26", "260228", true));
    // Record 1 is dated after record 2, so file order and date order differ. B200 is written here
    // without the blank it has in CUSTOMER.MAS and OPENING.HST; the history has to join them under
    // one ID.
    h.Write("JAN26.PST", LogOf({{1, Posted("A100", "260115  ", 7, 10)},
                                {2, Posted("A100", "260105  ", 1, -50, "1234")},
                                {3, Posted("B200", "260115  ", 7, 5)}}));
    // Voided: its transactions went back to the log.
    h.Write("FEB26.PST", LogOf({{4, Posted("A100", "260210  ", 7, 99)}}));
    // Record 4 is 12.00 here and 99.00 in the voided FEB26.PST, so a sum that took the wrong copy,
    // or both, would miss 52.00. Record 5 is zero: it must appear in the history without changing
    // a sum.
    h.Write("POSTING.LOG",
            LogOf({{4, Posted("A100", "260210  ", 7, 12)}, {5, Posted("A100", "260115  ", 9, 0)}},
                  "FEB.TRN"));
  }
};

TEST_F(HistoryTest, EachCustomerInDateOrderFromEverySourceButTheVoidedBilling) {
  PostedHistory hist = LoadPostedHistory(h.fs, kPrefix);
  ASSERT_TRUE(hist.ok) << (hist.errors.empty() ? "" : hist.errors[0]);
  EXPECT_TRUE(hist.badDates.empty());
  std::span<const PostedEntry> a = hist.Of("A 100");
  struct Want {
    HistorySource source;
    std::string date, file;
    int record;
    double amount;
  } want[] = {
      {HistorySource::kOpening, "251220", "", 0, 80},
      {HistorySource::kBilling, "260105", "MARCH.TRN", 2, -50},
      {HistorySource::kBilling, "260115", "MARCH.TRN", 1, 10},
      {HistorySource::kOpenLog, "260115", "FEB.TRN", 5, 0},  // posted later, same date
      {HistorySource::kOpenLog, "260210", "FEB.TRN", 4, 12},
  };
  ASSERT_EQ(a.size(), std::size(want));
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].source, want[i].source);
    EXPECT_EQ(a[i].date, want[i].date);
    EXPECT_EQ(a[i].file, want[i].file);
    EXPECT_EQ(a[i].record, want[i].record);
    EXPECT_EQ(Cents(a[i].amount), Cents(want[i].amount));
    EXPECT_EQ(a[i].customer, "A100");
  }
  EXPECT_EQ(a[0].pastDue, 30);
  EXPECT_EQ(a[1].billing, "JAN26");
  EXPECT_EQ(a[1].posted, EncodeTransaction(Posted("A100", "260105  ", 1, -50, "1234")));
  EXPECT_EQ(hist.Of("B200").size(), 2u);
  EXPECT_TRUE(UnbalancedCustomers(hist).empty());

  // The period's journal: every customer, in date and posting order.
  std::vector<size_t> jan = EntriesBetween(hist, "260101", "260131");
  // Three of these entries are dated 260115: A100's record 1 and B200's record 3 from JAN26, then
  // A100's record 5 from the open log. The list therefore follows the posting order within a day
  // and is not grouped by customer, as the spans of Of are.
  ASSERT_EQ(jan.size(), 4u);
  EXPECT_EQ(hist.entries[jan[0]].record, 2);
  EXPECT_EQ(hist.entries[jan[1]].record, 1);
  EXPECT_EQ(hist.entries[jan[2]].record, 3);
  EXPECT_EQ(hist.entries[jan[3]].file, "FEB.TRN");
}

// The posting's look-ups read only what was posted: the same transactions
// in the same order, without the opening balances, the carried starts and
// the owed figures.
TEST_F(HistoryTest, ThePostedOnlyScopeHoldsThePostedTransactionsAlone) {
  PostedHistory whole = LoadPostedHistory(h.fs, kPrefix);
  PostedHistory posted = LoadPostedHistory(h.fs, kPrefix, HistoryScope::kPostedOnly);
  ASSERT_TRUE(posted.ok) << (posted.errors.empty() ? "" : posted.errors[0]);
  EXPECT_TRUE(posted.owed.empty());
  std::vector<std::pair<std::string_view, int>> fromWhole, fromPosted;
  for (const PostedEntry& e : whole.entries)
    if (e.source == HistorySource::kBilling || e.source == HistorySource::kOpenLog)
      fromWhole.emplace_back(e.posted, e.record);
  for (const PostedEntry& e : posted.entries) {
    EXPECT_TRUE(e.source == HistorySource::kBilling || e.source == HistorySource::kOpenLog);
    fromPosted.emplace_back(e.posted, e.record);
  }
  // Two empty lists would compare equal, and the test would pass having checked nothing.
  EXPECT_FALSE(fromPosted.empty());
  EXPECT_EQ(fromPosted, fromWhole);
}

TEST_F(HistoryTest, ACustomerThatDoesNotSumIsNamedWithBothFigures) {
  h.Write("CUSTOMER.MAS", EncodeCustomer(ModelHarness::Customer("A100", "N", "A", 0, 40, 13)) +
                              EncodeCustomer(ModelHarness::Customer("B 200", "N", "A", 0, 0, 5)));
  // GONE has an opening balance of 0.00 + 7.00 and no CUSTOMER.MAS record, so there is no owed
  // figure to set against it. Neither difference is a load error: ok stays true, and the caller
  // has to ask UnbalancedCustomers.
  h.Write("OPENING.HST", Opening("A100", "251220", 30, 50) + Opening("B 200", "251220", 0, 0) +
                             Opening("GONE", "251220", 0, 7));
  PostedHistory hist = LoadPostedHistory(h.fs, kPrefix);
  ASSERT_TRUE(hist.ok);
  std::vector<HistoryDifference> d = UnbalancedCustomers(hist);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].customer, "A100");
  EXPECT_EQ(Cents(d[0].history), 5200);
  EXPECT_EQ(Cents(d[0].owed), 5300);
  EXPECT_EQ(DifferenceText(d[0]), "A100: history 52.00, CUSTOMER.MAS 53.00");
  EXPECT_EQ(d[1].customer, "GONE");
  EXPECT_FALSE(d[1].inCustomerFile);
  EXPECT_EQ(DifferenceText(d[1]), "GONE: history 7.00, CUSTOMER.MAS: not in the file");
}

TEST_F(HistoryTest, ADamagedOrMissingFileIsNamed) {
  // Empty bytes mean that the file is removed instead of written. The blanks for JAN26.PST and
  // POSTING.LOG are one byte less and one byte more than a whole entry of 131.
  struct Case {
    std::string file, bytes, named;
  } cases[] = {
      {"OPENING.HST", "short", "OPENING.HST is damaged"},
      {"JAN26.PST", std::string(130, ' '), "JAN26.PST is damaged"},
      {"POSTING.LOG", std::string(132, ' '), "POSTING.LOG is damaged"},
      {"CUSTOMER.MAS", std::string(301, ' '), "CUSTOMER.MAS is damaged"},
      {"JAN26.PST", "", "JAN26.PST is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    // Puts back what the case before damaged; otherwise errors[0] could name the earlier file.
    HistoryTest::SetUp();
    if (c.bytes.empty())
      std::filesystem::remove(h.dir.Path() / "DATA" / c.file);
    else
      h.Write(c.file, c.bytes);
    PostedHistory hist = LoadPostedHistory(h.fs, kPrefix);
    EXPECT_FALSE(hist.ok);
    ASSERT_FALSE(hist.errors.empty());
    EXPECT_NE(hist.errors[0].find(c.named), std::string::npos) << hist.errors[0];
  }
}

TEST_F(HistoryTest, WithoutAnOpeningBalanceACustomerStartsFromItsEarliestRegisterOrTheMaster) {
  std::filesystem::remove(h.dir.Path() / "DATA" / "OPENING.HST");
  // A100 is on the register with 80.00 carried; B200 on none: its master
  // amounts before the open log's payments.
  h.Write("JAN26.REG", RegisterLine("A100", 80));
  // B 200 has 6.00 past due, 4.00 balance and 5.00 charges. Its carried start is the first two,
  // 10.00 with 6.00 of it past due; the other 5.00 comes from its JAN26 transaction and would
  // count twice if it were carried too.
  h.Write("CUSTOMER.MAS", EncodeCustomer(ModelHarness::Customer("A100", "N", "A", 0, 40, 12)) +
                              EncodeCustomer(ModelHarness::Customer("B 200", "N", "A", 6, 4, 5)));
  PostedHistory hist = LoadPostedHistory(h.fs, kPrefix);
  ASSERT_TRUE(hist.ok) << (hist.errors.empty() ? "" : hist.errors[0]);
  std::span<const PostedEntry> a = hist.Of("A100");
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a[0].source, HistorySource::kCarried);
  EXPECT_EQ(a[0].billing, "JAN26");
  EXPECT_EQ(a[0].date, "260101");  // 30 days before the billing
  EXPECT_EQ(Cents(a[0].amount), 8000);
  std::span<const PostedEntry> b = hist.Of("B200");
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(b[0].source, HistorySource::kCarried);
  EXPECT_EQ(Cents(b[0].amount), 1000);
  EXPECT_EQ(Cents(b[0].pastDue), 600);
  // 10.00 carried and 5.00 billed in JAN26: the 15.00 the master says.
  EXPECT_TRUE(UnbalancedCustomers(hist).empty());

  // With neither OPENING.HST nor the register of JAN26, the load fails and names the register
  // instead of starting A100 from the master's amounts.
  std::filesystem::remove(h.dir.Path() / "DATA" / "JAN26.REG");
  PostedHistory noRegister = LoadPostedHistory(h.fs, kPrefix);
  EXPECT_FALSE(noRegister.ok);
  ASSERT_FALSE(noRegister.errors.empty());
  EXPECT_NE(noRegister.errors[0].find("JAN26.REG"), std::string::npos);
}

TEST_F(HistoryTest, TheIndexFindsAPostedTransactionThreeWays) {
  PostedHistory hist = LoadPostedHistory(h.fs, kPrefix);
  ASSERT_TRUE(hist.ok);
  PostedIndex index(hist);
  TransactionRecord copy = Posted("A100", "260105  ", 1, -50, "1234");
  copy.POSTED = "1";  // a merged copy, not yet posted
  // The three look-ups must lead to the same position in hist.entries. ByRecord compares the
  // transaction without regard to its POSTED flag, ByFileRecord takes the file name in either
  // case, and ByPayment takes the ID, the amount and the COMMENT, ignoring blanks in the ID and
  // after the comment.
  std::vector<size_t> byRecord = index.ByRecord(EncodeTransaction(copy));
  ASSERT_EQ(byRecord.size(), 1u);
  EXPECT_EQ(hist.entries[byRecord[0]].record, 2);
  EXPECT_EQ(index.ByFileRecord("march.trn", 2), byRecord);
  EXPECT_EQ(index.ByPayment("A 100", -50, "1234 "), byRecord);
  EXPECT_TRUE(index.ByPayment("A100", -50, "1235").empty());
  EXPECT_TRUE(index.ByFileRecord("FEB.TRN", 9).empty());
  // The voided billing's record is found once: in the log.
  std::vector<size_t> four = index.ByFileRecord("FEB.TRN", 4);
  ASSERT_EQ(four.size(), 1u);
  EXPECT_EQ(hist.entries[four[0]].source, HistorySource::kOpenLog);
}

TEST(OpeningHistory, SavingOpeningBalancesWritesTheirHistoryInTheSameCommit) {
  ModelFolder h;
  h.Write("CUSTOMER.MAS", EncodeCustomer(ModelHarness::Customer("A100", "N", "A", 0, 0, 0)) +
                              EncodeCustomer(ModelHarness::Customer("B200", "N", "A", 0, 0, 0)));
  OpeningResult r =
      SaveOpeningBalances(h.fs, kPrefix, {{"A100", 10.004, 20, 0, 0, "", ""}}, "891231");
  ASSERT_TRUE(r) << r.error;
  ASSERT_EQ(h.File("OPENING.HST"), Opening("A100", "891231", 10, 20));
  EXPECT_EQ(h.File("OPENING.HST").substr(12, 8), "891231  ");
  // The second save adds its record behind A100's instead of replacing the file, and the negative
  // balance keeps its sign.
  ASSERT_TRUE(SaveOpeningBalances(h.fs, kPrefix, {{"B200", 0, -5, 0, 0, "", ""}}, "900105"));
  EXPECT_EQ(h.File("OPENING.HST"),
            Opening("A100", "891231", 10, 20) + Opening("B200", "900105", 0, -5));
  PostedHistory hist = LoadPostedHistory(h.fs, kPrefix);
  ASSERT_TRUE(hist.ok);
  EXPECT_TRUE(UnbalancedCustomers(hist).empty());

  // A damaged history refuses the save: neither file is written.
  ModelFolder fresh;
  fresh.Write("CUSTOMER.MAS", EncodeCustomer(ModelHarness::Customer("A100", "N", "A", 0, 0, 0)));
  fresh.Write("OPENING.HST", "torn");
  OpeningResult refused =
      SaveOpeningBalances(fresh.fs, kPrefix, {{"A100", 1, 1, 0, 0, "", ""}}, "900105");
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.error.find("OPENING.HST"), std::string::npos) << refused.error;
  EXPECT_EQ(fresh.Customers()[0].balance, 0);
  EXPECT_EQ(fresh.File("OPENING.HST"), "torn");
}

// ---- The demo installation --------------------------------------------------

void ExpectHistorySums(const FileSystem& fs, const char* when) {
  // Names the stage in a failure's message. A failed ASSERT leaves this helper but not the calling
  // test, which goes on to its next stage.
  SCOPED_TRACE(when);
  PostedHistory hist = LoadPostedHistory(fs, "");
  ASSERT_TRUE(hist.ok) << hist.errors[0];
  EXPECT_TRUE(hist.badDates.empty()) << hist.badDates[0];
  for (const HistoryDifference& d : UnbalancedCustomers(hist)) ADD_FAILURE() << DifferenceText(d);
}

// Entries from the opening balances and the open log have an empty billing name, so the default
// counts them. For kBilling the name has to be given.
size_t CountFrom(const PostedHistory& hist, HistorySource source, std::string billing = "") {
  size_t n = 0;
  for (const PostedEntry& e : hist.entries)
    if (e.source == source && e.billing == billing) ++n;
  return n;
}

// Plans twice: the first plan shows which items carry questions, and their record numbers go into
// postAlso before the second plan, which is the one that runs.
void Bill(FileSystem& fs, std::string date, std::string name, std::string period) {
  BillingRequest request{.date = date, .periodFile = period, .name = name, .today = date};
  BillingPlanResult first = PlanBilling(fs, "", request);
  ASSERT_TRUE(first.ok) << first.error;
  for (const PlanItem& item : first.plan.posting.items)
    if (!item.questions.empty()) request.postAlso.push_back(item.record);
  BillingPlanResult p = PlanBilling(fs, "", request);
  ASSERT_TRUE(p.ok) << p.error;
  BillingResult r = RunBilling(fs, p.plan);
  ASSERT_TRUE(r.ok) << r.error;
}

TEST(DemoHistory, SumsToWhatEachCustomerOwesThroughPostingBillingVoidAndTheYearEnd) {
  TempDir dir;
  FileSystem fs{dir.Path()};
  std::string error;
  ASSERT_TRUE(demo::WriteDemoInstallation(fs, demo::DemoOptions{}, &error)) << error;
  ExpectHistorySums(fs, "as written");
  {
    PostedHistory hist = LoadPostedHistory(fs, "");
    EXPECT_GT(CountFrom(hist, HistorySource::kOpening), 0u);
    // 131 is the length of one posted entry, so these are 186 and 224 entries, both without a
    // remainder. The constants follow the demo data and have to change with it.
    EXPECT_EQ(CountFrom(hist, HistorySource::kBilling, "JAN90"), 24366u / 131);
    EXPECT_EQ(CountFrom(hist, HistorySource::kBilling, "FEB90"), 29344u / 131);
  }

  // March posted: the open log.
  PlanResult planned = PlanPosting(fs, "", "MAR90.TRN");
  ASSERT_TRUE(planned.ok) << planned.error;
  // Overwrites the plan's own choice: items with questions are posted too, and refused ones stay
  // out.
  for (PlanItem& item : planned.plan.items) item.post = item.refusal == Refusal::kNone;
  ASSERT_TRUE(RunPosting(fs, planned.plan, 'A').ok);
  ExpectHistorySums(fs, "March posted");
  const size_t logged = static_cast<size_t>(ReadPostingLog(fs, "").Count());
  EXPECT_GT(logged, 0u);

  Bill(fs, "900331", "MAR90", "MAR90.TRN");
  ExpectHistorySums(fs, "March billed");
  const size_t billed = CountFrom(LoadPostedHistory(fs, ""), HistorySource::kBilling, "MAR90");
  EXPECT_GT(billed, logged);  // the late and automatic charges

  ASSERT_TRUE(VoidLastBilling(fs, "", "900401").ok);
  ExpectHistorySums(fs, "March voided");
  {
    PostedHistory hist = LoadPostedHistory(fs, "");
    EXPECT_EQ(CountFrom(hist, HistorySource::kBilling, "MAR90"), 0u);
    // The log is back at its count from before the billing. Since billed was greater than logged,
    // the charges that the billing added did not go back with the rest.
    EXPECT_EQ(CountFrom(hist, HistorySource::kOpenLog), logged);
  }

  Bill(fs, "900331", "MAR90", "MAR90.TRN");
  ExpectHistorySums(fs, "March billed again");
  EXPECT_EQ(CountFrom(LoadPostedHistory(fs, ""), HistorySource::kBilling, "MAR90"), billed);

  const SystemRecord sys = DecodeSystemRecord(*fs.ReadAll(std::string(kSystemFileName)));
  CloseResult closed =
      CloseYear(fs, "", sys, {.yy = "90", .clearCategories = true, .today = "900402"});
  ASSERT_TRUE(closed.ok) << closed.error;
  ExpectHistorySums(fs, "the year closed");
}

}  // namespace
}  // namespace relk::test
