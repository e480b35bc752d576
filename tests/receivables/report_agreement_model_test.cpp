// What posting adds to summary categories 1, 6 and 7 to 23 is what the
// transaction report totals for the same transactions, checked against the
// report itself.
#include <gtest/gtest.h>

#include "main/print_ranges.h"
#include "main/report_output.h"
#include "main/traits.h"
#include "main/transaction_report.h"
#include "receivables/posting.h"
#include "tests/receivables/model_fixture.h"

namespace relk::test {
namespace {

// Posting and the report work on the same DEC.TRN. The summary amounts are read before and after
// posting, and the difference in each compared category must equal the total the report gathers in
// rc. Categories 2 to 5 are checked only as a sum, against the charges.
TEST(ReportAgreement, PostingAddsWhatTheTransactionReportTotals) {
  Harness h(RelkTraits());
  SystemRecord rec = SampleSystemRecord();
  rec.DATAPATH = "DATA\\";
  h.UseSettings(rec);
  // The model installation in the harness's folder.
  ModelHarness m;
  for (const char* f : {"CUSTOMER.MAS", "TRANS.CAT", "SUMMARY.CAT"}) {
    std::filesystem::create_directories(h.dir.Path() / "DATA");
    h.dir.Write(std::string("DATA/") + f, m.File(f));
  }
  TransactionRecord pay = Txn(4, "A100", -45, 0, 1, 4, 45, "PAYMENT");
  // Summary number 22 occurs twice, so one category has to add up two transactions. The negative
  // totals go to 1, 6 and 23.
  h.dir.Write("DATA/DEC.TRN", Bytes({
                                  Txn(1, "A100", 90, 5.63, 9, 1, 2),
                                  Txn(2, "B200", 19.99, 0, 10, 2, 19.99),
                                  Txn(3, "A100", 60, 0, 11, 3, 2),
                                  pay,
                                  Txn(5, "D400", -7.5, 0, 23, 5, 7.5),
                                  Txn(6, "C300", 8, 0, 22, 0, 1),
                                  Txn(7, "A100", -4, 0, 6, 9, 4),
                                  Txn(8, "A100", 10.5, 0.66, 22, 8, 2.1),
                              }));
  // A summary record is 29 bytes with its amount at offset 20, so category 9 (i = 8) is read at
  // 252. Read after RunPosting, these would make every difference zero.
  const std::vector<double> before = [&] {
    std::string b = h.dir.Read("DATA/SUMMARY.CAT");
    std::vector<double> v;
    for (size_t i = 0; i < 23; ++i) v.push_back(RawDouble(b, 29 * i + 20));
    return v;
  }();
  PlanResult plan = PlanPosting(h.fs, "DATA\\", "DATA\\DEC.TRN");
  ASSERT_TRUE(plan.ok) << plan.error;
  ASSERT_TRUE(RunPosting(h.fs, plan.plan, 'A'));

  ReportContext rc;
  rc.categoryCount = 9;
  // Narrower ranges could keep transactions out of the report that posting has counted.
  PrintRanges all{1, 32767, std::string(12, ' '), std::string(12, '\xFF'), 1, 23, 1, 9};
  {
    ReportWriter out(h.ctx, Destination::kPrinter);
    ASSERT_TRUE(ListTransactions(h.ctx, rc, out, "DATA\\DEC.TRN", 8, all));
  }
  EXPECT_EQ(Cents(rc.totals[8]), 9000);  // the report did total them
  // Tax is totalled under number 21: 5.63 + 0.66 = 6.29.
  EXPECT_EQ(Cents(rc.totals[20]), 563 + 66);
  std::string after = h.dir.Read("DATA/SUMMARY.CAT");
  double income = 0, charges = 0;
  for (int i = 1; i <= 23; ++i) {
    double added = RawDouble(after, 29 * (i - 1) + 20) - before[i - 1];
    if (i == 1 || i >= 6) {
      EXPECT_EQ(Cents(added), Cents(rc.totals[i - 1])) << i;
    }
    if (i >= 2 && i <= 5) income += added;
    if (i >= 7 && i <= 22) charges += added;
  }
  // Categories 2 to 5 take the opposite sign of the charges in 7 to 22, tax included, so the two
  // sums cancel.
  EXPECT_EQ(Cents(income), -Cents(charges));
}

}  // namespace
}  // namespace relk::test
