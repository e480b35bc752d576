// The steps of the billing plan one by one, and the bytes of whole billings
// held against the hashes of what the billing has always written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "receivables/billing.h"
#include "receivables/billing_steps.h"
#include "receivables/posting.h"
#include "receivables/statements.h"
#include "tests/receivables/billing_fixture.h"
#include "tests/support/installation_files.h"
#include "tools/demo/demo_data.h"

namespace relk::test {
namespace {

// ---- Every file of whole billings, byte for byte ------------------------------

std::string Fnv(std::string_view bytes) {
  // FNV-1a over 64 bits: h starts at the offset basis, and each byte is xored in before the
  // multiplication, which wraps modulo 2^64. Input without bytes returns the basis itself,
  // cbf29ce484222325, which is why each POSTING.LOG line of size 0 below ends in that value.
  uint64_t h = 14695981039346656037ull;
  // Read as unsigned char, because a plain char may be signed and a byte above 127 would then be
  // sign-extended and flip the upper bits of h as well.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // Sixteen hex digits and the terminating zero. The 016 in the format keeps leading zeros, so the
  // hash column has one width.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// "path size hash" a line, in path order.
std::string TreeDigest(const TempDir& dir) {
  // An empty file still gets its line, so a log that was emptied and a log that is missing give
  // different digests. A file too many or too few shows just as a changed byte does.
  std::string out;
  for (const auto& [name, bytes] : InstallationFiles(dir))
    out += name + " " + std::to_string(bytes.size()) + " " + Fnv(bytes) + "\n";
  return out;
}

// Plans a billing, answers "Y" to every question of its posting and runs it.
void BillAnsweringYes(FileSystem& fs, std::string_view prefix, BillingRequest request) {
  // The first plan serves to find the questions. Its items give the record numbers to answer, and
  // these go into this function's own copy of the request, so the caller's stays as it was.
  BillingPlanResult first = PlanBilling(fs, prefix, request);
  ASSERT_TRUE(first.ok) << first.error;
  for (const PlanItem& item : first.plan.posting.items)
    if (!item.questions.empty()) request.postAlso.push_back(item.record);
  // Planned again because the first plan was made without the answers. An ASSERT that fails in
  // here leaves this helper alone; the calling test goes on to its comparison.
  BillingPlanResult p = PlanBilling(fs, prefix, request);
  ASSERT_TRUE(p.ok) << p.error;
  // The plan is passed as an lvalue here; RunTakingThePlanReadsTheStatementsBack covers the call
  // that moves it in.
  BillingResult r = RunBilling(fs, p.plan);
  ASSERT_TRUE(r.ok) << r.error;
}

// One date serves both as the billing date and as today, so the result does not depend on the
// clock. Inside the Steps tests the harness's own Request hides this function.
BillingRequest Request(std::string date, std::string name, std::string period) {
  return BillingRequest{.date = date, .periodFile = period, .name = name, .today = date};
}

// The demo installation (two months billed by the demo writer), then a
// billing that posts MAR90.TRN at mid-month with the late charges, and one
// at its end into a period file not yet there (automatic charges only).
std::string DemoBillings(int customers) {
  // The two billings must run in this order on the same directory: MAR90B starts from the
  // customers, totals and statement numbers that MAR90A left. Failures are reported with EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  TempDir dir;
  FileSystem fs{dir.Path()};
  demo::DemoOptions options;
  options.customers = customers;
  std::string error;
  EXPECT_TRUE(demo::WriteDemoInstallation(fs, options, &error)) << error;
  BillAnsweringYes(fs, "", Request("900315", "MAR90A", "MAR90.TRN"));
  BillAnsweringYes(fs, "", Request("900331", "MAR90B", "APR90.TRN"));
  return TreeDigest(dir);
}

// Recorded when the sales tax became the calculator's (half a cent up from
// the amount in cents) and the statements put each line in its column: any
// other change to what a billing writes shows here.
constexpr const char* kDemo40 = R"(APR90.TRN 117 1ce34e48fb90b191
BILLING.HST 412 0fd651c2529b4a97
CUSTOMER.MAS 12080 047196c5563ce818
FEB90.BAK/CUSTOMER.MAS 12080 6c0910ec8a805646
FEB90.BAK/FEB90.TRN 25740 694f05c0a3f4e9e7
FEB90.BAK/KEPT.LST 368 7bd505ace8056d89
FEB90.BAK/POSTING.LOG 28165 6a8fdb4f3c5c76eb
FEB90.BAK/RELK.SUM 184 173945ee170ecd01
FEB90.BAK/RELK.SYS 386 a9a4bd0a0b0ec713
FEB90.BAK/SUMMARY.CAT 667 55ab96bdbfe4483b
FEB90.BAK/TRANS.CAT 5025 6be2e83934b774ba
FEB90.BSM 184 e7c0052486e74b8b
FEB90.PST 29344 19a5e82f2a4d3863
FEB90.REG 3160 bc3c91d2845b5e2c
FEB90.STM 52242 f37e196959289930
FEB90.TRN 26793 53fe0897646633b2
JAN90.BAK/CUSTOMER.MAS 12080 a4e031817e73fff6
JAN90.BAK/JAN90.TRN 21060 06d9b63a7c749431
JAN90.BAK/KEPT.LST 368 a335c34c4308899a
JAN90.BAK/POSTING.LOG 23056 203f8ab0dbbd8b06
JAN90.BAK/RELK.SYS 386 d62f3e92d4e5aef3
JAN90.BAK/SUMMARY.CAT 667 c18aec93307eb276
JAN90.BAK/TRANS.CAT 5025 cc52c7407e7d3b61
JAN90.BSM 184 173945ee170ecd01
JAN90.PST 24366 e436644bd41422ce
JAN90.REG 3160 e645738072581914
JAN90.STM 46692 fa3e0f51777ab2e5
JAN90.TRN 22230 051d350aca95935e
JANFEB90.TRN 49023 527fe69fcf423e37
MAR90.TRN 19890 39c000be2244f991
MAR90A.BAK/CUSTOMER.MAS 12080 269ae65d14aeed36
MAR90A.BAK/KEPT.LST 372 1bb64379c86db929
MAR90A.BAK/MAR90.TRN 18720 6c04d26bcfa05875
MAR90A.BAK/POSTING.LOG 0 cbf29ce484222325
MAR90A.BAK/RELK.SUM 184 cea276f11b420fc1
MAR90A.BAK/RELK.SYS 386 9353daaee004b4cc
MAR90A.BAK/SUMMARY.CAT 667 d0bf1a8d1233f0ae
MAR90A.BAK/TRANS.CAT 5025 64bd3a287c3e33d6
MAR90A.BSM 184 118f8b73485f380f
MAR90A.PST 21746 c6d1c1371208d95b
MAR90A.REG 3160 1cdf45d05527d004
MAR90A.STM 49408 7471bdf453e67577
MAR90B.BAK/CUSTOMER.MAS 12080 39eea8dcd6452a55
MAR90B.BAK/KEPT.LST 372 de48f5d1e482d2ec
MAR90B.BAK/POSTING.LOG 0 cbf29ce484222325
MAR90B.BAK/RELK.SUM 184 71296b96acfe514e
MAR90B.BAK/RELK.SYS 386 a3b9730ff3bd036d
MAR90B.BAK/SUMMARY.CAT 667 72b23e8ae1176add
MAR90B.BAK/TRANS.CAT 5025 70b1373839c7b898
MAR90B.BSM 184 c9610872ada2ef85
MAR90B.PST 131 d1db7287da5975bc
MAR90B.REG 3160 ce783c5cb7cfb623
MAR90B.STM 39588 c50a74b51846c265
OPENING.HST 576 c357e9a7279a43e7
POSTING.LOG 0 cbf29ce484222325
RELK.SUM 184 c1d3659412353827
RELK.SYS 386 ab6a69927fecb38d
SUMMARY.CAT 667 c10bd761afe3227a
TRANS.CAT 5025 b0c86f35b45675c9
)";
// The same run with 300 customers. CUSTOMER.MAS grows with them, 300 x 302 = 90600 bytes against
// 40 x 302 = 12080. In both listings MAR90.TRN grows from 18720 to 19890 bytes, ten records of 117
// added by the billing, and JAN90.BSM has the hash of FEB90.BAK/RELK.SUM: after the first billing
// the running totals are that billing's own.
constexpr const char* kDemo300 = R"(APR90.TRN 117 1ce34e48fb90b191
BILLING.HST 412 007f46d83fcf7b45
CUSTOMER.MAS 90600 43de59252df9acc1
FEB90.BAK/CUSTOMER.MAS 90600 6765aa2d38ee5d9e
FEB90.BAK/FEB90.TRN 25740 7d5ddd3bc5cc6fcf
FEB90.BAK/KEPT.LST 368 81d6cc4aaaaa9bef
FEB90.BAK/POSTING.LOG 28165 4f6f0a501c7b66f8
FEB90.BAK/RELK.SUM 184 3fcaa744437e5e36
FEB90.BAK/RELK.SYS 386 eb238c8d8c224c69
FEB90.BAK/SUMMARY.CAT 667 b723b6151e80139c
FEB90.BAK/TRANS.CAT 5025 6be2e83934b774ba
FEB90.BSM 184 1c15953ebfc634e8
FEB90.PST 29606 af59daf8d6de132e
FEB90.REG 17538 7335d7f3b25bf492
FEB90.STM 214521 e971d10237827f1f
FEB90.TRN 27027 f449299eb15b4529
JAN90.BAK/CUSTOMER.MAS 90600 a2236b094d65216d
JAN90.BAK/JAN90.TRN 21060 94bce228b172fdb1
JAN90.BAK/KEPT.LST 368 20ae882e3f24476b
JAN90.BAK/POSTING.LOG 23056 2cb3ab463b634a39
JAN90.BAK/RELK.SYS 386 d62f3e92d4e5aef3
JAN90.BAK/SUMMARY.CAT 667 732f2da684bffb46
JAN90.BAK/TRANS.CAT 5025 cc52c7407e7d3b61
JAN90.BSM 184 3fcaa744437e5e36
JAN90.PST 24497 0d53acad70b4776f
JAN90.REG 11297 a7519eb4d33c2335
JAN90.STM 133893 11cd37dfe13b1917
JAN90.TRN 22347 e3d09bbb73155f5d
JANFEB90.TRN 49374 537a1b8f6c5cb891
MAR90.TRN 19890 27c72ab6251c0c42
MAR90A.BAK/CUSTOMER.MAS 90600 c2a54bc3668a75b3
MAR90A.BAK/KEPT.LST 372 1fa242442a270779
MAR90A.BAK/MAR90.TRN 18720 f39ee47ac9e2c97e
MAR90A.BAK/POSTING.LOG 0 cbf29ce484222325
MAR90A.BAK/RELK.SUM 184 88b82f10d0313ab1
MAR90A.BAK/RELK.SYS 386 651413af0c50bddc
MAR90A.BAK/SUMMARY.CAT 667 86023c009c3e60d4
MAR90A.BAK/TRANS.CAT 5025 64bd3a287c3e33d6
MAR90A.BSM 184 75c805e2fc2e67bc
MAR90A.PST 21746 d71517fbce53c2d4
MAR90A.REG 19829 4d43889e40792633
MAR90A.STM 241903 d3d5853996f260a3
MAR90B.BAK/CUSTOMER.MAS 90600 70f24fe79ec932b1
MAR90B.BAK/KEPT.LST 372 f4b965f4ca7a9fbd
MAR90B.BAK/POSTING.LOG 0 cbf29ce484222325
MAR90B.BAK/RELK.SUM 184 25018dc82ec9fc4c
MAR90B.BAK/RELK.SYS 386 33b004ace2ceea84
MAR90B.BAK/SUMMARY.CAT 667 1ef4965b3a80e07b
MAR90B.BAK/TRANS.CAT 5025 70b1373839c7b898
MAR90B.BSM 184 c9610872ada2ef85
MAR90B.PST 131 d1db7287da5975bc
MAR90B.REG 19829 b6cae69ef456fbed
MAR90B.STM 237368 2458e226fd0ac08f
OPENING.HST 576 00d6961e27fb9bff
POSTING.LOG 0 cbf29ce484222325
RELK.SUM 184 ffe9d29c6bbf521b
RELK.SYS 386 04170759cea4438c
SUMMARY.CAT 667 6d9404bdf6bd5782
TRANS.CAT 5025 b0c86f35b45675c9
)";
// The sizes can be checked by hand. JUNE.TRN goes from 351 to 819 bytes, 3 to 7 records of 117, so
// four charges were added. The old log is 524 bytes, 4 entries of 131, and JUNE26.PST is 1179, 9
// entries: the four old ones, one posted from JUNE.TRN and the four charges. MAY.TRN keeps its
// size but not its hash, since its record is marked billed.
constexpr const char* kSmall = R"(DATA/BILLING.HST 206 2a295d8a2387f88c
DATA/CUSTOMER.MAS 1510 770ec331ba9796f6
DATA/JUNE.TRN 819 c81d3fe5b38e448b
DATA/JUNE26.BAK/CUSTOMER.MAS 1510 57d6727a68ff9310
DATA/JUNE26.BAK/JUNE.TRN 351 b889acf040bc4ebf
DATA/JUNE26.BAK/KEPT.LST 402 247c1273dc5f62af
DATA/JUNE26.BAK/MAY.TRN 117 65bae43333f0e69f
DATA/JUNE26.BAK/POSTING.LOG 524 31896ed5cb9c6233
DATA/JUNE26.BAK/RELK.SYS 386 c0b1a7f1e2810219
DATA/JUNE26.BAK/SUMMARY.CAT 667 190b66c0d334003f
DATA/JUNE26.BAK/TRANS.CAT 2010 285dbe3a40032ec2
DATA/JUNE26.BSM 184 3b91686027b164f3
DATA/JUNE26.PST 1179 c539ab4fe2650a55
DATA/JUNE26.REG 237 981bced3a24c9f4b
DATA/JUNE26.STM 2962 46657a9ce233e676
DATA/MAY.TRN 117 65be683333f3fcc2
DATA/POSTING.LOG 0 cbf29ce484222325
DATA/RELK.SUM 184 3b91686027b164f3
DATA/SUMMARY.CAT 667 fa86d319d4f04e59
DATA/TRANS.CAT 2010 d9c92e97c563c091
RELK.SYS 386 30954fac803a8c59
)";

// Both sizes are compared with EXPECT_EQ, so a difference in the first does not hide the second.
// For strings of several lines gtest prints a line by line difference, which names the files that
// changed.
TEST(BillingBytes, DemoInstallationBillingsWriteWhatTheyAlwaysWrote) {
  EXPECT_EQ(DemoBillings(40), kDemo40);
  EXPECT_EQ(DemoBillings(300), kDemo300);
}

// The small installation with a posting to answer, a log entry of a file
// that is gone and one of a customer that is gone.
TEST(BillingBytes, SmallInstallationBillingWritesWhatItAlwaysWrote) {
  // The period and the history have to be on disk before BillAnsweringYes plans, because the plan
  // is built from the files.
  BillingHarness h;
  h.WritePeriod();
  h.WriteHistory({"260515"});
  std::string log = h.File("POSTING.LOG");
  // Log entries have a fixed length, so a new one is simply appended to the bytes. The flags read
  // 0 for yes: "011" is a transaction that is posted but not yet billed, the state in which
  // entries wait in the log.
  log += EncodePostingLogEntry(
      {"GONE.TRN", 4, EncodeTransaction(Txn(4, "A100", 12, 0, 9, 1, 1, "SERVICE", "011"))});
  log += EncodePostingLogEntry(
      {"MAY.TRN", 1, EncodeTransaction(Txn(1, "Z999", 7, 0, 9, 1, 1, "SERVICE", "011"))});
  h.Write("POSTING.LOG", log);
  BillAnsweringYes(h.fs, kPrefix, h.Request("260630"));
  EXPECT_EQ(TreeDigest(h.dir), kSmall);
}

// ---- The steps ------------------------------------------------------------------

namespace steps = billing_steps;

// gtest builds a new fixture object for each test, so each starts from its own installation on
// disk. Inheriting the harness lets the tests use fs, File and Write directly.
struct Steps : ::testing::Test, BillingHarness {
  // Reads the files anew at each call. Tests rely on this: a second Load() gives the state on disk
  // to compare with ledgers changed in memory.
  Ledgers Load() {
    LedgersLoad load = LoadLedgers(fs, kPrefix);
    EXPECT_TRUE(load.ok) << load.error;
    // The move is written out because a member of a local variable is not moved implicitly on
    // return; without it the ledgers would be copied.
    return std::move(load.ledgers);
  }
  // The work of a billing of JUNE.TRN before its first step.
  steps::Work Work(const PostingPlan& posting) {
    steps::Work w;
    w.ledgers = posting.ledgers;
    w.period = posting.file;
    w.periodBare = "JUNE.TRN";
    return w;
  }
  PostingPlan PlanJune() {
    PlanResult p = PlanPosting(fs, kPrefix, "DATA\\JUNE.TRN");
    EXPECT_TRUE(p.ok) << p.error;
    return std::move(p.plan);
  }
};

// The period is posted as option 3 posts a transaction file: the same
// customers, categories, summary table, log and file.
TEST_F(Steps, PostThePeriodPostsAsThePostingDoes) {
  WritePeriod();
  BillingPlan plan;
  plan.posting = PlanJune();
  ASSERT_EQ(plan.posting.items.size(), 1u);  // #2; #3 is deleted
  // The expected bytes come from BuildPosting on the same plan and with the same last argument, so
  // the two ways of posting are held against each other and not against constants.
  const PostingContents want = BuildPosting(plan.posting, 'A');
  steps::Work w = Work(plan.posting);
  steps::PostThePeriod(plan, w, 'A');
  EXPECT_EQ(plan.toPost, 1);
  EXPECT_EQ(plan.leftUnposted, 0);
  EXPECT_EQ(w.period.Bytes(), want.transactions);
  EXPECT_EQ(w.ledgers.customers.Bytes(), want.customers);
  EXPECT_EQ(w.ledgers.categories.Bytes(), want.categories);
  // The Work keeps the summary table decoded, so it is encoded before it can be compared with the
  // posting's bytes.
  EXPECT_EQ(EncodeSummaryTable(w.ledgers.summary), want.summary);
  EXPECT_EQ(w.ledgers.log.Bytes(), want.log);
}

// A questioned transaction is posted only when answered "Y"; a refused one
// never, whatever the answers say.
TEST_F(Steps, PostThePeriodTakesTheAnsweredQuestionsOnly) {
  WritePeriod();
  // JUNE.TRN has three records, so these become #4 and #5. Answers go by the place in the file:
  // the repeated transaction carries the number 2 but is answered as 4.
  std::string june = File("JUNE.TRN");
  june += EncodeTransaction(Txn(2, "A100", 45, 2.25, 9, 1, 1, "SERVICE", "111"));  // #4 repeats #2
  june += EncodeTransaction(Txn(5, "Z999", 5, 0, 9, 1, 1, "SERVICE", "111"));      // refused
  Write("JUNE.TRN", june);
  struct Case {
    std::vector<int> postAlso;
    int toPost, leftUnposted;
  } cases[] = {{{}, 1, 2}, {{4}, 2, 1}, {{4, 5}, 2, 1}};
  // With no answers #2 is posted and #4 and #5 are left, 1 and 2. Answering 4 moves it over, 2 and
  // 1. Answering 5 as well changes nothing, because #5 names a customer who does not exist.
  for (const Case& c : cases) {
    BillingPlan plan;
    // Planned anew for each case, so postings of the case before cannot count towards this one.
    plan.posting = PlanJune();
    plan.request.postAlso = c.postAlso;
    steps::Work w = Work(plan.posting);
    const int logBefore = w.ledgers.log.Count();
    steps::PostThePeriod(plan, w, 'A');
    EXPECT_EQ(plan.toPost, c.toPost) << c.postAlso.size();
    EXPECT_EQ(plan.leftUnposted, c.leftUnposted) << c.postAlso.size();
    EXPECT_EQ(w.ledgers.log.Count(), logBefore + c.toPost);
    EXPECT_EQ(w.period.Get(5)[transaction_layout::POSTED.offset], '1')
        << "the refused one stays unposted";
  }
}

// The two amounts carried from the last statement: what is unpaid of it
// (never below 0 nor above what is owed now) and the previous balance.
TEST_F(Steps, CarriedFromTheLastStatement) {
  // BALANCE already has the payments taken off, while CHARGES are kept apart. The previous balance
  // is therefore PASTDUE + BALANCE + PAYMENTS, in the second case 0 + 60 + 40 = 100. The unpaid
  // part is PASTDUE + BALANCE, held down to what is owed with the charges and up to 0: in the last
  // case 100 is cut to 100 - 30 = 70.
  struct Case {
    double pastDue, balance, charges, payments;
    double unpaid, previous;
  } cases[] = {
      {50, 30, 0, 0, 80, 80},     // past due and the rest of the last statement
      {0, 60, 12, 40, 60, 100},   // paid 40 of 100, charged 12 since
      {0, -25, 10, 0, 0, -25},    // a credit balance owes nothing of it
      {0, 100, -30, 0, 70, 100},  // a credit since lowers what is owed
  };
  Ledgers l;
  for (const Case& c : cases) {
    CustomerRecord r = ModelHarness::Customer("X", "N", "A", c.pastDue, c.balance, c.charges);
    r.PAYMENTS = c.payments;
    l.customers.Append(EncodeCustomer(r));
  }
  const steps::Carried carried = steps::CarriedFromLastStatement(l);
  // Both vectors are indexed by customer number, which starts at 1. Entry 0 belongs to no
  // customer, hence the one extra element and the i + 1 below.
  ASSERT_EQ(carried.unpaid.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Cents(carried.unpaid[i + 1]), Cents(cases[i].unpaid)) << i;
    EXPECT_EQ(Cents(carried.previous[i + 1]), Cents(cases[i].previous)) << i;
  }
}

// Counts how often the day of the month falls after the last billing and up to the billing date,
// that date included. From April 15 to June 30 day 15 falls on May 15 and June 15, so 2; a billing
// made on the 15th itself has used that day up. Without a last billing it is 1 if the day has come
// in the month of the date, otherwise 0.
TEST(BillingSteps, DaysDueCountsTheBillingDaysOfTheCycle) {
  struct Case {
    int day;
    std::optional<std::string> last;
    std::string date;
    int want;
  } cases[] = {
      {15, std::nullopt, "260630", 1}, {15, std::nullopt, "260610", 0}, {15, "260515", "260630", 1},
      {15, "260415", "260630", 2},     {15, "260614", "260615", 1},     {15, "260615", "260630", 0},
      {1, "261215", "270201", 2},  // across the year's end
  };
  for (const Case& c : cases) {
    std::optional<int> last = c.last ? DayNumber(*c.last) : std::nullopt;
    EXPECT_EQ(steps::DaysDue(c.day, last, c.date), c.want) << c.day << " " << c.date;
  }
}

TEST_F(Steps, AutomaticChargesAndTheCategoriesSkipped) {
  // The last billing is put at April 15 so that the 15th falls due twice by June 30. This gives
  // the STORAGE charge its QUANTITY of 2.
  Ledgers l = Load();
  steps::AutomaticCharges a =
      steps::ChargeAutomatically(l, "260630", DayNumber("260415"), kBillingTaxRate);
  ASSERT_EQ(a.charges.size(), 2u);
  ASSERT_EQ(a.charged.size(), 2u);
  // RENT every billing to A100; STORAGE on the 15th to E500, twice since
  // April 15, taxable.
  EXPECT_EQ(a.charged[0].category, 3);
  EXPECT_EQ(Cents(a.charges[0].TOTAL), 10000);
  EXPECT_EQ(Cents(a.charges[0].SALESTAX), 0);
  EXPECT_EQ(a.charged[1].category, 4);
  EXPECT_EQ(a.charges[1].QUANTITY, 2);
  EXPECT_EQ(Cents(a.charges[1].TOTAL), 2000);
  EXPECT_EQ(Cents(a.charges[1].SALESTAX), 100);
  EXPECT_EQ(TrimBlanks(a.charges[1].TID), "E500");
  EXPECT_EQ(a.charges[1].TRANSCAT, 4);
  EXPECT_EQ(a.charges[1].SUMMARYNO, 11);
  // The flags read 0 for yes: a charge made by the billing is already marked billed and posted,
  // and is not deleted.
  EXPECT_EQ(a.charges[1].BILLED + a.charges[1].POSTED + a.charges[1].DELETED, "001");
  std::vector<std::pair<int, SkipReason>> skipped;
  for (const AutoSkip& s : a.skipped) skipped.push_back({s.category, s.reason});
  EXPECT_EQ(skipped, (std::vector<std::pair<int, SkipReason>>{
                         {5, SkipReason::kInactive},
                         {6, SkipReason::kNoCustomer},
                         {7, SkipReason::kBlankBillTo},
                         {8, SkipReason::kSummaryNotCharge},
                     }));
  // Nothing is posted yet.
  EXPECT_EQ(l.customers.Bytes(), Load().customers.Bytes());

  // Marks just the categories that were charged, 3 and 4, by setting BILLED to 0. The skipped
  // ones, 5 to 8, keep their 1. The deleted tenth category is compared with its own value on disk.
  steps::MarkCategoriesCharged(a.charged, l);
  std::string billed;
  for (int n = 1; n <= l.CategoryCount(); ++n) billed += l.Category(n).BILLED;
  const std::string deletedAsItWas = Load().Category(10).BILLED;
  EXPECT_EQ(billed, "110011111" + deletedAsItWas);
}

TEST_F(Steps, LateChargesOfTheUnpaidPartOfTheLastStatement) {
  Ledgers l = Load();
  const steps::Carried carried = steps::CarriedFromLastStatement(l);
  steps::LateCharges late = steps::ChargeLate(l, carried.unpaid, "260601");
  // listed and charges run in parallel, the same index meaning the same customer. 1.50 on 100 is
  // 1.5 percent and 1.60 on 80 is 2 percent, so a rate taken from the wrong customer would show.
  ASSERT_EQ(late.listed.size(), 2u);
  EXPECT_EQ(TrimBlanks(late.listed[0].tid), "A100");
  EXPECT_EQ(late.listed[0].due, 100);
  EXPECT_EQ(Cents(late.charges[0].TOTAL), 150);
  EXPECT_EQ(TrimBlanks(late.listed[1].tid), "E500");
  EXPECT_EQ(late.listed[1].due, 80);
  EXPECT_EQ(Cents(late.charges[1].TOTAL), 160);
  for (const TransactionRecord& t : late.charges) {
    EXPECT_EQ(t.SUMMARYNO, 22);
    EXPECT_EQ(t.TRANSCAT, 0);
    EXPECT_EQ(TrimRight(t.DESCR), "LATE CHARGE");
    EXPECT_EQ(t.TDATE, "260601");
  }
}

TEST_F(Steps, OwnChargesAreNumberedOnAndPostedOrRefusedWhole) {
  WritePeriod();
  PostingPlan posting = PlanJune();
  steps::Work w = Work(posting);
  // A separate set of ledgers supplies the charges and the amounts owed before posting.
  // PostOwnCharges changes w.ledgers, so the comparison at the end needs a copy it does not touch.
  Ledgers l = Load();
  std::vector<TransactionRecord> charges =
      steps::ChargeLate(l, steps::CarriedFromLastStatement(l).unpaid, "260630").charges;
  ASSERT_EQ(charges.size(), 2u);
  ASSERT_TRUE(steps::PostOwnCharges(charges, w, 'A'));
  EXPECT_EQ(w.period.Count(), 5);
  EXPECT_EQ(w.firstOwn, 3);
  ASSERT_EQ(w.ledgers.log.Count(), 4);
  // The log had two entries and the file three records, so log entries 3 and 4 stand for records 4
  // and 5, which is the k + 1 below. Each entry holds the exact bytes of its record; MarkBilled
  // later compares the two to find out whether the record still stands.
  for (int k = 3; k <= 4; ++k) {
    const PostingLogEntry e = DecodePostingLogEntry(w.ledgers.log.Get(k));
    EXPECT_EQ(e.file, "JUNE.TRN");
    EXPECT_EQ(e.record, k + 1);  // after JUNE.TRN's three
    EXPECT_EQ(e.transaction, w.period.Get(k + 1));
    EXPECT_EQ(DecodeTransaction(e.transaction).TRANSID, k + 1);
  }
  // Posted: A100 owes the late charge more.
  EXPECT_EQ(Cents(OwedBy(w.ledgers.Customer(1))),
            Cents(OwedBy(l.Customer(1))) + Cents(charges[0].TOTAL));

  // A period file that would pass 32 767 records takes none of them.
  steps::Work full = Work(posting);
  while (full.period.Count() < 32766) full.period.Append(full.period.Get(1));
  const std::string before = full.ledgers.customers.Bytes();
  EXPECT_FALSE(steps::PostOwnCharges(charges, full, 'A'));
  EXPECT_EQ(full.period.Count(), 32766);
  EXPECT_EQ(full.ledgers.customers.Bytes(), before);
  EXPECT_EQ(full.ledgers.log.Count(), 2);
}

// Every transaction of the log is marked billed where it still stands; the
// others are listed.
TEST_F(Steps, MarkBilledInEveryFileOfTheLog) {
  WritePeriod();
  std::string log = File("POSTING.LOG");
  const TransactionRecord gone = Txn(4, "A100", 12, 0, 9, 1, 1, "SERVICE", "011");
  // Two ways for a logged transaction to be gone: GONE.TRN does not exist at all, and MAY.TRN
  // exists but has a single record, so its #2 is past the end.
  log += EncodePostingLogEntry({"GONE.TRN", 4, EncodeTransaction(gone)});
  log += EncodePostingLogEntry({"MAY.TRN", 2, EncodeTransaction(gone)});
  Write("POSTING.LOG", log);
  PostingPlan posting = PlanJune();
  steps::Work w = Work(posting);
  steps::Marking m = steps::MarkBilled(fs, kPrefix, w);
  ASSERT_TRUE(m.ok) << m.error;
  EXPECT_EQ(m.unmarked, (std::vector<std::string>{"GONE.TRN #4", "MAY.TRN #2"}));
  // Byte 115 of a transaction is its billed flag, 0 for billed. Record 1 is in the log and gets
  // marked. Record 2 has not been posted in this test, so it is not in the log and must be left
  // alone.
  EXPECT_EQ(w.period.Get(1)[115], '0');
  EXPECT_EQ(w.period.Get(2)[115], '1') << "not in the log";
  // Counted before the lookup, because operator[] on a map would add the missing entry.
  ASSERT_EQ(m.files.count("MAY.TRN"), 1u);
  EXPECT_TRUE(m.files["MAY.TRN"].changed);
  EXPECT_EQ(m.files["MAY.TRN"].records.Get(1)[115], '0');
  EXPECT_FALSE(m.files["GONE.TRN"].present);
  // The period file is not among the files: its marks go into w.period, which already carries the
  // records added by the billing. A second copy read from disk would lack them.
  EXPECT_EQ(m.files.count("JUNE.TRN"), 0u);

  // A record changed since it was posted is not marked.
  std::string may = File("MAY.TRN");
  // Flips one bit inside the first record. The length stays right, so the difference from the
  // bytes kept in the log is what stops the marking.
  may[20] ^= 1;
  Write("MAY.TRN", may);
  // A new Work, since the first run has already set the billed flags in its own copy of the
  // period.
  steps::Work again = Work(posting);
  m = steps::MarkBilled(fs, kPrefix, again);
  ASSERT_TRUE(m.ok);
  EXPECT_EQ(m.unmarked.front(), "MAY.TRN #1");
  EXPECT_FALSE(m.files["MAY.TRN"].changed);

  // A partial record: refused, with the file named.
  Write("MAY.TRN", may + "x");
  // One byte too many gives 118, which is not a multiple of the record length of 117. The step
  // fails as a whole and does not mark the complete records before the stray byte.
  steps::Work partial = Work(posting);
  m = steps::MarkBilled(fs, kPrefix, partial);
  EXPECT_FALSE(m.ok);
  EXPECT_NE(m.error.find("DATA\\MAY.TRN ends in a partial record"), std::string::npos) << m.error;
}

TEST(BillingSteps, LastStatementNumberIsAWholeNumberOfSixDigits) {
  struct Case {
    double stored;
    std::optional<int> want;
  } cases[] = {{0, 0},
               {999999, 999999},
               {1234, 1234},
               {-1, std::nullopt},
               {1e6, std::nullopt},
               {12.5, std::nullopt},
               {std::nan(""), std::nullopt}};
  // LASTSTMT is stored as a floating-point number, so it can hold values that are no statement
  // number. NaN needs its own case: every ordered comparison with it is false, so a range test can
  // let it through.
  for (const Case& c : cases) {
    SystemRecord sys = SystemRecord::NewFile();
    sys.LASTSTMT = c.stored;
    EXPECT_EQ(steps::LastStatementNumber(sys), c.want) << c.stored;
  }
}

// One statement for each customer who owes or had a transaction, numbered
// on; the register's amount due is the previous balance less the payments
// plus the charges.
TEST_F(Steps, StatementsAndTheRegister) {
  WritePeriod();
  std::string log = File("POSTING.LOG");
  log += EncodePostingLogEntry(
      {"X.TRN", 3, EncodeTransaction(Txn(3, "Z999", 7, 0, 9, 1, 1, "SERVICE", "011"))});
  Write("POSTING.LOG", log);
  Ledgers l = Load();
  const steps::Carried carried = steps::CarriedFromLastStatement(l);
  SystemRecord sys = DecodeSystemRecord(dir.Read("RELK.SYS"));
  // Numbering continues from the last number passed in, so 100 gives statements 101 to 103. Log
  // entries whose customer is missing are returned in noCustomer and do not stop the run.
  steps::StatementRun run = steps::WriteStatements(sys, l, carried, 100, "06/30/26", 'A');
  ASSERT_EQ(run.refusal, BillingRefusal::kNone) << run.error;
  EXPECT_EQ(run.noCustomer, (std::vector<std::string>{"X.TRN #3 Z999"}));
  std::vector<RegisterRow> rows = ReadRegister(run.reg);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].number, 101);
  EXPECT_EQ(rows[0].tid, "A100");
  EXPECT_EQ(Cents(rows[0].previous), 10000);
  EXPECT_EQ(Cents(rows[0].payments), 4000);
  EXPECT_EQ(Cents(rows[0].billed), 6000);
  EXPECT_EQ(rows[1].tid, "B200");
  // A customer in credit still gets a statement, and the credit lowers the total: 60.00 - 14.50 +
  // 80.00 = 125.50.
  EXPECT_EQ(Cents(rows[1].billed), -1450);
  EXPECT_EQ(rows[2].tid, "E500");
  EXPECT_EQ(Cents(rows[2].billed), 8000);
  EXPECT_EQ(run.lastStatement, 103);
  EXPECT_EQ(run.totals.statements, 3);
  EXPECT_EQ(Cents(run.totals.billed), 6000 - 1450 + 8000);
  // Each statement accounts for one form feed, so the count shows that every one has its own page.
  EXPECT_EQ(std::count(run.stm.begin(), run.stm.end(), '\f'), 3);
  EXPECT_EQ(StatementsBetween(run.stm, 102, 102).empty(), false);

  // Numbers past 999 999 and amounts past the register's columns refuse.
  EXPECT_EQ(steps::WriteStatements(sys, l, carried, 999998, "06/30/26", 'A').refusal,
            BillingRefusal::kStatementNumbers);
  // C300 had no statement above. Owing 100 000 000 it must get one, and the amount does not fit
  // the column. The carried amounts are worked out again because the previous balance depends on
  // BALANCE.
  CustomerRecord big = l.Customer(3);
  big.BALANCE = 1e8;
  l.SetCustomer(3, big);
  steps::StatementRun tooLarge =
      steps::WriteStatements(sys, l, steps::CarriedFromLastStatement(l), 100, "06/30/26", 'A');
  EXPECT_EQ(tooLarge.refusal, BillingRefusal::kAmountTooLarge);
  EXPECT_NE(tooLarge.error.find("C300"), std::string::npos) << tooLarge.error;
}

// PASTDUE becomes the unpaid part, and BALANCE the rest of what is owed: 50 + 30 + 20 = 100, less
// 80, leaves 20. The payments of 5 are not subtracted again, since BALANCE already reflects them.
// What a customer owes in total is the same before and after; it is only divided anew.
TEST(BillingSteps, AgeingCarriesTheUnpaidPartIntoPastDue) {
  struct Case {
    double pastDue, balance, charges, payments, unpaid;
    double wantPastDue, wantBalance;
  } cases[] = {
      {50, 30, 20, 5, 80, 80, 20},
      {0, -25, 10.5, 0, 0, 0, -14.5},
      {0, 60, 0, 40, 60, 60, 0},
  };
  Ledgers l;
  // Entry 0 is a filler, so that the index is the customer number as in CarriedFromLastStatement.
  std::vector<double> unpaid = {0};
  for (const Case& c : cases) {
    CustomerRecord r = ModelHarness::Customer("X", "N", "A", c.pastDue, c.balance, c.charges);
    r.PAYMENTS = c.payments;
    l.customers.Append(EncodeCustomer(r));
    unpaid.push_back(c.unpaid);
  }
  steps::Age(l, unpaid);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const CustomerRecord c = l.Customer(static_cast<int>(i) + 1);
    EXPECT_EQ(Cents(c.PASTDUE), Cents(cases[i].wantPastDue)) << i;
    EXPECT_EQ(Cents(c.BALANCE), Cents(cases[i].wantBalance)) << i;
    EXPECT_EQ(c.CHARGES, 0) << i;
    EXPECT_EQ(c.PAYMENTS, 0) << i;
  }
}

TEST(BillingSteps, SummariesOfTheClosedLog) {
  RecordSet log(kPostingLogRecordLength);
  const std::vector<TransactionRecord> ts = {Txn(1, "A100", -40, 0, 1, 2, 40, "PAYMENT", "011"),
                                             Txn(2, "B200", 10, 0.5, 9, 1, 1, "SERVICE", "011")};
  for (const TransactionRecord& t : ts)
    log.Append(EncodePostingLogEntry({"JUNE.TRN", t.TRANSID, EncodeTransaction(t)}));
  steps::Summaries s = steps::SummariesOf(log);
  std::vector<ClosedEntry> closed = ReadClosedLog(s.closedLog);
  ASSERT_EQ(closed.size(), 2u);
  // The expected totals are added up separately, one entry at a time, from the closed log as it is
  // read back. This ties the 23 totals to the entries stored beside them.
  std::vector<double> rule(23, 0);
  for (size_t i = 0; i < closed.size(); ++i) {
    // With the billed flag put back to 1 the entry must equal the original transaction, which
    // shows that closing the log changes that one byte and no other.
    std::string unbilled = closed[i].bytes;
    EXPECT_EQ(unbilled[115], '0');
    unbilled[115] = '1';
    EXPECT_EQ(unbilled, EncodeTransaction(ts[i]));
    AddRule(closed[i].t, rule);
  }
  for (size_t i = 0; i < 23; ++i) EXPECT_EQ(Cents(s.billing.totals[i]), Cents(rule[i])) << i;

  // RELK.SUM moves by it; what follows its first record stays.
  BillingSummaryRecord old;
  // The old first total of -100 and the payment of -40 make -140.00. The encoded record takes 184
  // bytes, 8 for each of the 23 totals, so the tail starts at offset 184.
  old.totals[0] = -100;
  const std::string ytd = steps::YearToDate(EncodeBillingSummary(old) + "TAIL", s.billing);
  EXPECT_EQ(ytd.substr(184), "TAIL");
  EXPECT_EQ(Cents(ReadSummaryRecord(ytd)[0]), -14000);
  EXPECT_EQ(steps::YearToDate("", s.billing), EncodeBillingSummary(s.billing));
}

// The files of the commit in their order, each replaced one after its
// previous version in NAME.BAK, the history not kept, the list last.
TEST_F(Steps, ContentsOfTheCommit) {
  WritePeriod();
  // Each file gets a different short content, so a mix-up between two of them would show in the
  // bytes checked at the end.
  steps::NewFiles files;
  files.period = "P";
  files.touched["MAY.TRN"].changed = true;
  files.touched["MAY.TRN"].records = RecordSet(kTransactionRecordLength, File("MAY.TRN"));
  // The lookup alone creates this entry, with changed left unset. A file that was looked at but
  // not altered must be neither rewritten nor kept in the BAK directory.
  files.touched["OTHER.TRN"];
  files.customers = "C";
  files.summary = "S";
  files.ytd = "Y";
  files.system = "R";
  files.reg = "G";
  files.bsm = "B";
  files.stm = "T";
  files.pst = "L";
  files.history = "H";
  BillingContents out;
  std::string error;
  ASSERT_TRUE(steps::ContentsOf(fs, kPrefix, Request("260630"), std::move(files), out, error))
      << error;
  std::vector<std::string> names;
  for (const BillingContents::File& f : out.files) names.push_back(f.name);
  const std::string k = "DATA\\JUNE26.BAK\\";
  // DATA\RELK.SUM has no kept version before it because this installation does not have the file
  // yet. RELK.SYS lies outside DATA, but its old version goes to the same BAK directory as the
  // others.
  EXPECT_EQ(names,
            (std::vector<std::string>{
                k + "JUNE.TRN", "DATA\\JUNE.TRN", k + "MAY.TRN", "DATA\\MAY.TRN",
                k + "CUSTOMER.MAS", "DATA\\CUSTOMER.MAS", k + "SUMMARY.CAT", "DATA\\SUMMARY.CAT",
                k + "POSTING.LOG", "DATA\\POSTING.LOG", "DATA\\RELK.SUM", k + "RELK.SYS",
                "RELK.SYS", "DATA\\JUNE26.REG", "DATA\\JUNE26.BSM", "DATA\\JUNE26.STM",
                "DATA\\JUNE26.PST", "DATA\\BILLING.HST", k + "KEPT.LST"}));
  // statementsFile is an index into files, so it has to follow the statements wherever the order
  // of the commit puts them.
  EXPECT_EQ(out.files[out.statementsFile].name, "DATA\\JUNE26.STM");
  EXPECT_EQ(out.files[out.statementsFile].bytes, "T");
  // The kept copy holds the bytes from disk, and the entry after it the new ones. Written in this
  // order, the old contents are already saved when the file itself is replaced.
  EXPECT_EQ(out.files[0].bytes, File("JUNE.TRN"));
  EXPECT_EQ(out.files[1].bytes, "P");
}

// A file system whose statement files cannot be read.
struct UnreadableStatements : FileSystem {
  using FileSystem::FileSystem;
  // Fails just the reads of names ending in .STM; other reads and all writes go to the real
  // directory. The commit can therefore succeed while the reading back fails.
  std::optional<std::string> ReadAll(std::string_view name) const override {
    if (name.ends_with(".STM")) return std::nullopt;
    return FileSystem::ReadAll(name);
  }
};

// The run that takes the plan hands the statements to the commit and reads
// them back for the printer; when they cannot be read the billing stands
// and says so.
TEST_F(Steps, RunTakingThePlanReadsTheStatementsBack) {
  WritePeriod();
  {
    BillingPlanResult p = PlanBilling(fs, kPrefix, Request("260630"));
    ASSERT_TRUE(p.ok) << p.error;
    // Moving the plan in lets the run use up its contents. p.plan.contents.files is empty
    // afterwards, so the bytes to print must come from statementBytes and not from the plan.
    BillingResult r = RunBilling(fs, std::move(p.plan));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(r.statementBytes, File("JUNE26.STM"));
    EXPECT_FALSE(r.statementBytes.empty());
    EXPECT_TRUE(p.plan.contents.files.empty());
  }
  UnreadableStatements unreadable(dir.Path());
  // Planned through the ordinary file system, so that the unreadable statements affect the run
  // alone. It is a second billing on top of JUNE26, with its own name and period file.
  BillingPlanResult p = PlanBilling(fs, kPrefix, Request("260701", "JULY26", "JULY.TRN"));
  ASSERT_TRUE(p.ok) << p.error;
  BillingResult r = RunBilling(unreadable, std::move(p.plan));
  // ok and error are both set here. ok says that the billing has been written, and error that
  // there is nothing to print; a caller who took the error for a failed billing might bill the
  // customers twice.
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.statementBytes.empty());
  EXPECT_EQ(r.error, "DATA\\JULY26.STM cannot be read for printing");
  EXPECT_TRUE(Has("JULY26.STM"));
}

}  // namespace
}  // namespace relk::test
