// Correction by reversal: a posted charge or payment reversed gives every
// amount back; what cannot be reversed is refused and nothing is written.
#include "receivables/reversal.h"

#include <gtest/gtest.h>

#include "receivables/accounting.h"
#include "receivables/posting.h"
#include "receivables/posting_log.h"
#include "tests/receivables/model_fixture.h"

namespace relk::test {
namespace {

// Fixture for the reversal tests: DEC.TRN holds a charge and a payment of A100, a charge of B200,
// and a record whose flags say posted and deleted from the start. Records are 117 bytes and
// numbered from 1, and in the three flags (posted, billed, deleted) "0" means yes, so "011" is
// posted, not billed, not deleted.
struct ReversalTest : ::testing::Test {
  ModelHarness h;
  std::string file = ModelHarness::Name("DEC.TRN");

  void SetUp() override {
    TransactionRecord pay = Txn(2, "A100", -45, 0, 1, 4, 45, "PAYMENT");
    pay.COMMENT = PadTo("1001", 30);
    h.Write("DEC.TRN", Bytes({
                           Txn(1, "A100", 90, 5.63, 9, 1, 2, "SERVICE CALL"), pay,
                           Txn(3, "B200", 19.99, 0, 10, 2, 19.99, "PARTS"),  // left unposted
                           Txn(4, "A100", 10, 0, 11, 3, 1, "GONE", "010"),   // posted, deleted
                       }));
  }
  // Posts through the real plan and run, so the amounts and POSTING.LOG are those a reversal meets
  // in use. Plan items count from 0 and records from 1, hence item 2 for record 3. It returns void
  // because the ASSERT macros leave the function with a bare return.
  void PostFirstTwo() {
    PlanResult plan = PlanPosting(h.fs, kPrefix, file);
    ASSERT_TRUE(plan.ok) << plan.error;
    plan.plan.items[2].post = false;  // record 3 stays unposted
    ASSERT_TRUE(RunPosting(h.fs, plan.plan, 'A'));
  }
};

// Amounts held by value, so one taken before a change can be compared with one read after it.
struct Amounts {
  std::vector<RawCustomer> customers;
  std::vector<RawCategory> categories;
  std::vector<double> summary;
};
Amounts Read(const ModelHarness& h) {
  return {h.Customers(), h.Categories(), h.SummaryAmounts()};
}
// Compares in whole cents because adding and then subtracting a value such as 5.63 need not
// restore the same double. The last payment is left out on purpose: a reversal does not restore
// it.
void ExpectSameAmounts(const Amounts& a, const Amounts& b) {
  ASSERT_EQ(a.customers.size(), b.customers.size());
  for (size_t i = 0; i < a.customers.size(); ++i) {
    EXPECT_EQ(Cents(a.customers[i].Owed()), Cents(b.customers[i].Owed())) << i;
    EXPECT_EQ(Cents(a.customers[i].charges), Cents(b.customers[i].charges)) << i;
    EXPECT_EQ(Cents(a.customers[i].ytd), Cents(b.customers[i].ytd)) << i;
    EXPECT_EQ(Cents(a.customers[i].payments), Cents(b.customers[i].payments)) << i;
  }
  // The messages print i + 1, the category's number counted from 1.
  for (size_t i = 0; i < a.categories.size(); ++i) {
    EXPECT_EQ(a.categories[i].used, b.categories[i].used) << i + 1;
    EXPECT_EQ(Cents(a.categories[i].total), Cents(b.categories[i].total)) << i + 1;
    EXPECT_EQ(Cents(a.categories[i].quantity), Cents(b.categories[i].quantity)) << i + 1;
  }
  for (size_t i = 0; i < 23; ++i) EXPECT_EQ(Cents(a.summary[i]), Cents(b.summary[i])) << i + 1;
}

TEST_F(ReversalTest, AChargeAndAPaymentReversedGiveEveryAmountBack) {
  const Amounts before = Read(h);
  PostFirstTwo();
  // Each reversal is appended at the end: the file starts with 4 records, so reversing 1 gives
  // record 5 and reversing 2 gives record 6.
  for (int n : {1, 2}) {
    ASSERT_TRUE(CheckReversal(h.fs, kPrefix, file, n)) << n;
    ReversalResult r = ReverseTransaction(h.fs, kPrefix, file, n, "891231", 'A');
    ASSERT_TRUE(r) << ReversalProblem(r);
    EXPECT_EQ(r.record, 4 + n);
  }
  ExpectSameAmounts(Read(h), before);

  // The reversals in the file, field by field where it counts.
  std::vector<RawTransaction> ts = h.Transactions("DEC.TRN");
  ASSERT_EQ(ts.size(), 6u);
  // Indexes from 0: the reversals at 4 and 5 pair with their originals at 0 and 1. A reversal
  // takes its own TRANSID, here 5 and 6, while customer, summary and category stay those of the
  // original.
  for (int i : {4, 5}) {
    const RawTransaction& orig = ts[i - 4];
    const RawTransaction& rev = ts[i];
    EXPECT_EQ(rev.transId, i + 1);
    EXPECT_EQ(rev.tid, orig.tid);
    EXPECT_EQ(rev.summary, orig.summary);
    EXPECT_EQ(rev.category, orig.category);
    // Exact comparison is fine here, since negating a double loses nothing: 90 becomes -90 and the
    // payment of -45 becomes 45.
    EXPECT_EQ(rev.total, -orig.total);
    EXPECT_EQ(rev.tax, -orig.tax);
    EXPECT_EQ(rev.quantity, -orig.quantity);
    EXPECT_EQ(std::string() + rev.posted + rev.billed + rev.deleted, "011");
  }
  std::string bytes = h.File("DEC.TRN");
  // Record 5 starts at byte 117 * 4 = 468; within a record the date is at 12, the description at
  // 22 and the comment at 52.
  EXPECT_EQ(bytes.substr(117 * 4 + 22, 30), PadTo("REVERSAL", 30));
  EXPECT_EQ(bytes.substr(117 * 4 + 52, 30), PadTo("REVERSES DEC.TRN #1", 30));
  EXPECT_EQ(bytes.substr(117 * 5 + 52, 30), PadTo("REVERSES DEC.TRN #2", 30));
  EXPECT_EQ(bytes.substr(117 * 4 + 12, 8), "891231  ");

  // Both are in the posting log, posted.
  PostingLogRead log = ReadPostingLog(h.fs, kPrefix);
  // Two entries from the posting and two from the reversals; entries count from 1, so the
  // reversals are 3 and 4.
  ASSERT_EQ(log.Count(), 4);
  EXPECT_EQ(log.Entry(3).record, 5);
  EXPECT_EQ(log.Entry(4).record, 6);
  EXPECT_EQ(log.Entry(4).transaction, bytes.substr(117 * 5, 117));
  // The reversed payment leaves the last payment as it was.
  EXPECT_EQ(h.Customers()[0].lastAmt, 45);
}

TEST_F(ReversalTest, WhatCannotBeReversedIsRefusedAndNothingIsWritten) {
  PostFirstTwo();
  ASSERT_TRUE(ReverseTransaction(h.fs, kPrefix, file, 1, "891231", 'A'));
  // Record 5 is the reversal of 1 now.
  struct Case {
    int record;
    ReversalStatus want;
  } cases[] = {
      {0, ReversalStatus::kNoRecord},        {6, ReversalStatus::kNoRecord},
      {3, ReversalStatus::kNotPosted},       {4, ReversalStatus::kDeleted},
      {1, ReversalStatus::kAlreadyReversed}, {5, ReversalStatus::kIsReversal},
  };
  // Taken after the one reversal that succeeds, so the comparison at the end covers the refused
  // calls alone. The file has 5 records by now, which makes 0 and 6 the numbers just outside it.
  const std::string trn = h.File("DEC.TRN"), log = h.File("POSTING.LOG"),
                    cus = h.File("CUSTOMER.MAS");
  // The check and the reversal itself must give the same status, as a caller may go straight to
  // the reversal.
  for (const Case& c : cases) {
    EXPECT_EQ(CheckReversal(h.fs, kPrefix, file, c.record).status, c.want) << c.record;
    ReversalResult r = ReverseTransaction(h.fs, kPrefix, file, c.record, "891231", 'A');
    EXPECT_EQ(r.status, c.want) << c.record;
    EXPECT_FALSE(ReversalProblem(r).empty());
  }
  EXPECT_EQ(h.File("DEC.TRN"), trn);
  EXPECT_EQ(h.File("POSTING.LOG"), log);
  EXPECT_EQ(h.File("CUSTOMER.MAS"), cus);
}

TEST_F(ReversalTest, AReversalInTheLogCountsWhereverItSits) {
  PostFirstTwo();
  // A copy of the file (merged elsewhere) whose reversal is only in the log.
  const std::string before = h.File("DEC.TRN");
  ASSERT_TRUE(ReverseTransaction(h.fs, kPrefix, file, 2, "891231", 'A'));
  // Only DEC.TRN goes back: record 2 is still flagged posted and no reversal follows it there, so
  // the refusal can come only from what the log kept.
  h.Write("DEC.TRN", before);
  EXPECT_EQ(CheckReversal(h.fs, kPrefix, file, 2).status, ReversalStatus::kAlreadyReversed);
}

TEST_F(ReversalTest, MergedTransactionsSharingATransidAreReversedEachOnItsOwn) {
  // Record 4 came from another file with the same TID and TRANSID as 1.
  std::string bytes = h.File("DEC.TRN");
  // Keeps records 1 to 3 and replaces the deleted fourth by a posted charge, which differs from
  // record 1 in amount, category and text.
  h.Write("DEC.TRN", bytes.substr(0, 117 * 3) +
                         EncodeTransaction(Txn(1, "A100", 30, 0, 11, 3, 1, "LABOUR", "011")));
  PostFirstTwo();
  ASSERT_TRUE(ReverseTransaction(h.fs, kPrefix, file, 1, "891231", 'A'));
  // Fails if a reversal were matched to its original by TID and TRANSID alone, since record 1's
  // would then count for record 4 too.
  EXPECT_EQ(CheckReversal(h.fs, kPrefix, file, 4).status, ReversalStatus::kOk);
  ASSERT_TRUE(ReverseTransaction(h.fs, kPrefix, file, 4, "891231", 'A'));
  EXPECT_EQ(CheckReversal(h.fs, kPrefix, file, 4).status, ReversalStatus::kAlreadyReversed);
}

// Two monthly charges alike in everything but their TRANSID: either one can
// be reversed, each only once, whichever goes first.
TEST(Reversal, EitherOfTwoIdenticalChargesIsReversedOnce) {
  // Each pass lays a new installation, so the second order does not see the first one's reversals.
  for (int first : {1, 2}) {
    SCOPED_TRACE(first);
    ModelHarness h;
    const std::string file = ModelHarness::Name("DEC.TRN");
    h.Write("DEC.TRN", Bytes({Txn(1, "A100", 30, 0, 11, 3, 1, "MONTHLY LABOUR"),
                              Txn(2, "A100", 30, 0, 11, 3, 1, "MONTHLY LABOUR")}));
    PlanResult plan = PlanPosting(h.fs, kPrefix, file);
    ASSERT_TRUE(plan.ok) << plan.error;
    ASSERT_EQ(TotalsToPost(plan.plan).count, 2);
    ASSERT_TRUE(RunPosting(h.fs, plan.plan, 'A'));
    const Amounts posted = Read(h);
    // The other of the two: 3 - 1 = 2 and 3 - 2 = 1.
    const int second = 3 - first;

    ReversalResult r = ReverseTransaction(h.fs, kPrefix, file, first, "891231", 'A');
    ASSERT_TRUE(r) << ReversalProblem(r);
    EXPECT_EQ(CheckReversal(h.fs, kPrefix, file, first).status, ReversalStatus::kAlreadyReversed);
    EXPECT_EQ(CheckReversal(h.fs, kPrefix, file, second).status, ReversalStatus::kOk);
    r = ReverseTransaction(h.fs, kPrefix, file, second, "891231", 'A');
    ASSERT_TRUE(r) << ReversalProblem(r);
    for (int n : {first, second}) {
      EXPECT_EQ(ReverseTransaction(h.fs, kPrefix, file, n, "891231", 'A').status,
                ReversalStatus::kAlreadyReversed)
          << n;
    }

    const std::string bytes = h.File("DEC.TRN");
    // Two charges and two reversals; the refused repeats above added no record. Reversals stand in
    // the order they were made, so with first = 2 record 3 names #2 and record 4 names #1.
    ASSERT_EQ(bytes.size(), 4u * 117);
    EXPECT_EQ(bytes.substr(117 * 2 + 52, 30),
              PadTo("REVERSES DEC.TRN #" + std::to_string(first), 30));
    EXPECT_EQ(bytes.substr(117 * 3 + 52, 30),
              PadTo("REVERSES DEC.TRN #" + std::to_string(second), 30));
    // Both reversed: 60.00 of charges taken back from what the posting added.
    const Amounts after = Read(h);
    // 30.00 twice is 6000 cents. Category 3 is at index 2.
    EXPECT_EQ(Cents(posted.customers[0].Owed()) - Cents(after.customers[0].Owed()), 6000);
    EXPECT_EQ(Cents(posted.categories[2].total) - Cents(after.categories[2].total), 6000);
  }
}

TEST_F(ReversalTest, ACustomerRemovedSinceIsRefused) {
  PostFirstTwo();
  std::string cus = h.File("CUSTOMER.MAS");
  // Customer records are 302 bytes, so this drops the first one. The charge is still posted and
  // not yet reversed; what stops the reversal is the missing customer, reported as kRefused with
  // the reason in refusal.
  h.Write("CUSTOMER.MAS", cus.substr(302));  // A100 gone
  ReversalResult r = ReverseTransaction(h.fs, kPrefix, file, 1, "891231", 'A');
  EXPECT_EQ(r.status, ReversalStatus::kRefused);
  EXPECT_EQ(r.refusal, Refusal::kNoCustomer);
}

}  // namespace
}  // namespace relk::test
