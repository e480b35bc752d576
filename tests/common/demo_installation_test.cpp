// The demo installation is complete and consistent: the files count right,
// the customers are in ID order, the totals agree with the transactions,
// and the billing files are what entering, posting and billing its months
// give (recomputed here from the bytes); March waits to be posted and billed.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "common/billing_files.h"
#include "common/codec.h"
#include "common/customer_file.h"
#include "common/numbers.h"
#include "common/summary_file.h"
#include "common/system_file.h"
#include "common/transaction_file.h"
#include "common/transcat_file.h"
#include "receivables/accounting.h"
#include "receivables/billing.h"
#include "receivables/billing_history.h"
#include "receivables/posting.h"
#include "tests/support/harness.h"
#include "tools/demo/demo_data.h"

namespace relk {
namespace {

using test::TempDir;

// One freshly written installation per test, in its own temporary directory. `dir` must stay
// declared before `fs`, because members are built in declaration order and `fs` takes its path
// from `dir`. The constructor reports a failed write with EXPECT, since the ASSERT macros return
// from the function and cannot be used in a constructor.
struct Demo {
  TempDir dir;
  FileSystem fs{dir.Path()};
  Demo() {
    std::string error;
    EXPECT_TRUE(demo::WriteDemoInstallation(fs, demo::DemoOptions{}, &error)) << error;
  }
  // Records are numbered from 1 but stored from 0, so record n lands at index n - 1; the TRANSID
  // checks below rely on that order.
  std::vector<TransactionRecord> Transactions(const std::string& name) {
    TransactionFile f(fs, name);
    std::vector<TransactionRecord> out;
    CountResult c = f.Count();
    for (int n = 1; n <= c.count; ++n) out.push_back(*f.Read(n));
    return out;
  }
};

// Amounts are sums of doubles, so they are compared to within half a cent: 10.00 and 10.004 agree,
// 10.00 and 10.01 do not. A NaN on either side compares false and so fails the check.
bool Near(double a, double b) {
  return std::fabs(a - b) < 0.005;
}

TEST(DemoInstallation, FilesAndCounts) {
  Demo d;
  EXPECT_TRUE(demo::HasInstallation(d.fs));
  SystemSettings s = DeriveSettings(DecodeSystemRecord(d.dir.Read("RELK.SYS")));
  EXPECT_EQ(s.dataPrefix, "");
  EXPECT_FALSE(s.monochrome);
  EXPECT_EQ(s.idTitle, "CUSTOMER");
  EXPECT_FALSE(s.companyName.empty());

  struct Case {
    std::string name;
    size_t recordLength;
    int count;
  } cases[] = {{"CUSTOMER.MAS", 302, 40}, {"TRANS.CAT", 201, 25}, {"SUMMARY.CAT", 29, 23},
               {"MAR90.TRN", 117, 160},   {"JAN90.BSM", 184, 1},  {"FEB90.BSM", 184, 1},
               {"RELK.SUM", 184, 1},      {"POSTING.LOG", 131, 0}};
  // The whole file size is compared, not just a record count, so a partial record or a trailing
  // byte also fails. CUSTOMER.MAS must be exactly 302 * 40 = 12080 bytes, and POSTING.LOG must be
  // empty.
  for (const Case& c : cases) {
    EXPECT_EQ(d.dir.Read(c.name).size(), c.recordLength * static_cast<size_t>(c.count)) << c.name;
  }
  // The months' files hold what was entered and the billing's own charges.
  EXPECT_GT(d.Transactions("JAN90.TRN").size(), 180u);
  EXPECT_GT(d.Transactions("FEB90.TRN").size(), 220u);
  // The merged file is a plain byte concatenation, with no header, separator or renumbering
  // between the months.
  EXPECT_EQ(d.dir.Read("JANFEB90.TRN"), d.dir.Read("JAN90.TRN") + d.dir.Read("FEB90.TRN"));
  for (std::string name : {"JAN90", "FEB90"})
    for (std::string ext : {".REG", ".STM", ".PST"}) EXPECT_TRUE(d.dir.Has(name + ext)) << name;
  EXPECT_TRUE(d.dir.Has("BILLING.HST"));
  EXPECT_FALSE(d.dir.Has("LARGE.TRN"));
  // The list is compared as a vector, so the order counts as well as the names, which come back
  // without their extension.
  EXPECT_EQ(d.fs.List("", "TRN"),
            (std::vector<std::string>{"FEB90", "JAN90", "JANFEB90", "MAR90"}));
  // Statement numbers carried on from the last one of RELK.SYS.
  EXPECT_EQ(DecodeSystemRecord(d.dir.Read("RELK.SYS")).LASTSTMT, 1041 + 80);
}

// Walks the customer file once, checking order and lookup on each record while tallying the kinds
// of customer. The tallies add booleans as 0 or 1, and the bounds after the loop make sure each
// kind is represented.
TEST(DemoInstallation, CustomersInIdOrderWithEveryKind) {
  Demo d;
  CustomerFile file(d.fs, "CUSTOMER.MAS");
  int count = file.Count().count;
  std::string previous;
  int active = 0, inactive = 0, neither = 0, pastDue = 0, exempt = 0, credit = 0, innerBlank = 0,
      noAddr2 = 0, contacts = 0, references = 0;
  for (int n = 1; n <= count; ++n) {
    CustomerRecord c = *file.Read(n);
    std::string key = RemoveBlanks(c.TID);
    // The comparison is strict, so a duplicate ID fails too. As `previous` starts empty, a blank
    // ID in the first record would also fail.
    EXPECT_LT(previous, key) << "record " << n;
    previous = key;
    EXPECT_EQ(c.TID, ToUpper(c.TID));
    // The lookup gets the ID with its blanks removed and must come back to this very record, which
    // ties the key form used for the order to the one used for searching.
    CustomerLookup hit = file.FindById(key, count);
    EXPECT_TRUE(hit.found && hit.record == n) << key;
    active += c.IsActive();
    inactive += c.IsInactive();
    neither += !c.IsActive() && !c.IsInactive();
    pastDue += c.IsPastDue();
    // The sum is taken before the comparison, so this counts customers whose amounts come to less
    // than zero: -25 + 10 + 0 adds 1.
    credit += c.PASTDUE + c.BALANCE + c.CHARGES < 0;
    exempt += c.IsExempt();
    // Trimming first removes the padding of the fixed-width field, so only a blank inside the ID
    // itself is counted.
    innerBlank += TrimBlanks(c.TID).find(' ') != std::string::npos;
    noAddr2 += TrimBlanks(c.ADDR2).empty();
    contacts += !TrimBlanks(c.CONTACT).empty();
    references += !TrimBlanks(c.REFERENCE).empty();
  }
  EXPECT_GT(active, 20);
  EXPECT_GT(inactive, 2);
  EXPECT_EQ(neither, 1);
  EXPECT_GT(pastDue, 3);
  EXPECT_GE(credit, 1);
  EXPECT_GT(exempt, 3);
  EXPECT_EQ(innerBlank, 1);
  EXPECT_GT(noAddr2, 20);
  EXPECT_GT(contacts, 20);
  EXPECT_GT(references, 5);
}

// Recomputes each category's running figures from the two billed months and compares them with
// what TRANS.CAT stores. March is left out because its transactions are not yet posted.
TEST(DemoInstallation, CategoriesAgreeWithTransactions) {
  Demo d;
  TransCatFile cats(d.fs, "TRANS.CAT");
  CustomerFile customers(d.fs, "CUSTOMER.MAS");
  const int customerCount = customers.Count().count;
  const int count = cats.Count().count;
  std::vector<TransCatRecord> table;
  for (int n = 1; n <= count; ++n) table.push_back(*cats.Read(n));

  // Running totals: the posted, live transactions of both months.
  std::vector<double> total(static_cast<size_t>(count) + 1), quantity(total.size());
  // The arrays have one slot more than there are categories, so a category number from 1 to
  // `count` is used directly as index; slot 0 stays unused. `table`, by contrast, holds category n
  // at n - 1.
  std::vector<int> used(total.size());
  for (std::string name : {"JAN90.TRN", "FEB90.TRN"}) {
    for (const TransactionRecord& t : d.Transactions(name)) {
      int n = static_cast<int>(t.TRANSCAT);
      // These two bounds are ASSERTs because the number indexes `table` and the totals further
      // down; going on with a bad one would read outside them.
      ASSERT_GE(n, 0);
      ASSERT_LE(n, count);
      EXPECT_TRUE(customers.FindById(RemoveBlanks(t.TID), customerCount).found) << t.TID;
      // Category 0 means no entry in the table, so there is nothing to compare or to add up; the
      // customer is still checked above.
      if (n == 0) continue;
      const TransCatRecord& c = table[static_cast<size_t>(n - 1)];
      EXPECT_FALSE(c.IsPlaceholder());
      EXPECT_EQ(static_cast<int>(t.SUMMARYNO), c.SummaryNumber());
      // The flags read the other way round from what one might expect: "0" in POSTED means posted,
      // and "1" in DELETED means not deleted.
      if (t.POSTED == "0" && t.DELETED == "1") {
        total[static_cast<size_t>(n)] += t.TOTAL;
        quantity[static_cast<size_t>(n)] += t.QUANTITY;
        ++used[static_cast<size_t>(n)];
      }
    }
  }
  int placeholders = 0, autobill = 0, leftForm = 0, blankForm = 0, badDay = 0;
  for (int n = 1; n <= count; ++n) {
    const TransCatRecord& c = table[static_cast<size_t>(n - 1)];
    EXPECT_TRUE(Near(c.TOTAL, total[static_cast<size_t>(n)])) << n;
    EXPECT_TRUE(Near(c.QUANTITY, quantity[static_cast<size_t>(n)])) << n;
    EXPECT_EQ(c.USED, used[static_cast<size_t>(n)]) << n;
    EXPECT_EQ(c.ACTIVE, "A");
    placeholders += c.IsPlaceholder();
    // The summary number's text may start at the left edge of its field or after a blank. Both
    // forms must occur in the data, so that SummaryNumber() is exercised on each.
    leftForm += c.SUMNO[0] != ' ';
    blankForm += c.SUMNO[0] == ' ';
    // Counts categories whose stored day differs from the day BillingDay() makes of it.
    badDay += c.AUTODATE != c.BillingDay();
    if (c.AUTOBILL == "Y") {
      ++autobill;
      // An automatic billing needs a customer who exists and is active; a category without one
      // must hold twelve blanks instead.
      CustomerLookup hit = customers.FindById(TrimBlanks(c.BILLTO), customerCount);
      EXPECT_TRUE(hit.found) << c.BILLTO;
      EXPECT_EQ(hit.active, "A") << c.BILLTO;
    } else {
      EXPECT_EQ(c.BILLTO, std::string(12, ' '));
    }
    int s = c.SummaryNumber();
    EXPECT_TRUE(s >= 1 && s <= 23) << n;
  }
  EXPECT_GE(placeholders, 2);
  EXPECT_GE(autobill, 2);
  EXPECT_GT(leftForm, 3);
  EXPECT_GT(blankForm, 3);
  EXPECT_GE(badDay, 2);  // stored 30 and -1
}

TEST(DemoInstallation, TransactionsAsEnteredPostedAndBilled) {
  Demo d;
  struct Month {
    std::string file, yymm;
    bool billed;
  } months[] = {
      {"JAN90.TRN", "9001", true}, {"FEB90.TRN", "9002", true}, {"MAR90.TRN", "9003", false}};
  // The same checks run over all three months, with `billed` choosing the flags to expect: January
  // and February are closed, March is only entered.
  for (const Month& m : months) {
    SCOPED_TRACE(m.file);
    std::vector<TransactionRecord> trs = d.Transactions(m.file);
    std::set<int> summaries;
    int deleted = 0, late = 0;
    for (size_t i = 0; i < trs.size(); ++i) {
      const TransactionRecord& t = trs[i];
      // TRANSID is the record's position within its own file, counted from 1.
      EXPECT_EQ(t.TRANSID, static_cast<int>(i + 1));
      EXPECT_EQ(t.TDATE.substr(0, 4), m.yymm);
      // The stored number is rounded to a whole one before it is compared or collected in the set.
      const int s = static_cast<int>(RoundHalfEven(t.SUMMARYNO));
      EXPECT_TRUE(s == 1 || s >= 6) << s;  // never the income side
      summaries.insert(s);
      if (t.DELETED == "0") {
        // Marked deleted before posting: never posted or billed.
        ++deleted;
        // Joining the two one-character flags checks both at once: "11" is neither posted nor
        // billed, "00" is both.
        EXPECT_EQ(t.POSTED + t.BILLED, "11");
      } else {
        EXPECT_EQ(t.POSTED + t.BILLED, m.billed ? "00" : "11");
      }
      late += TrimBlanks(t.DESCR) == "LATE CHARGE";
    }
    EXPECT_GT(deleted, 0);
    EXPECT_GT(summaries.size(), 8u);
    EXPECT_TRUE(summaries.count(1));
    if (m.file == "JAN90.TRN") {
      EXPECT_GT(late, 0);  // the opening past-due amounts
    }
    if (!m.billed) {
      EXPECT_EQ(late, 0);
    }
  }
  // The merged file: January's records, then February's, TRANSIDs kept.
  const size_t jan = d.Transactions("JAN90.TRN").size();
  std::vector<TransactionRecord> merged = d.Transactions("JANFEB90.TRN");
  // `jan` is the count of January's records, so as a zero-based index it points at the first
  // February record, whose TRANSID starts again at 1.
  EXPECT_EQ(merged[jan].TRANSID, 1);
  EXPECT_EQ(merged[jan].TDATE.substr(0, 4), "9002");
}

// The summary rule, worked out here: TOTAL to its summary category,
// SALESTAX to 21, and the income side: SALESTAX off 4; a charge in 7 to 20
// takes TOTAL off 2 (taxed) or 3; one in 21 off 4, one in 22 off 5.
using Totals = std::array<double, 23>;
// A taxed charge in summary 8 with TOTAL 105 and SALESTAX 5 adds 105 to 8 and 5 to 21, then takes
// 5 off 4 and 105 off 2, so the entries cancel out. A record in summary 1 without tax changes only
// 1. The summary number must lie in 1 to 23, because the array index is not checked.
void AddRule(Totals& t, const TransactionRecord& r) {
  const int s = static_cast<int>(RoundHalfEven(r.SUMMARYNO));
  auto add = [&t](int n, double v) { t[static_cast<size_t>(n - 1)] += v; };
  add(s, r.TOTAL);
  add(21, r.SALESTAX);
  add(4, -r.SALESTAX);
  if (s >= 7 && s <= 20) add(r.SALESTAX != 0 ? 2 : 3, -r.TOTAL);
  if (s == 21) add(4, -r.TOTAL);
  if (s == 22) add(5, -r.TOTAL);
}

// The column is passed as a pointer to member, so one loop serves the previous, payments, charges
// and billed amounts.
double RegisterTotal(const std::vector<BillingRegisterLine>& lines,
                     double BillingRegisterLine::*column) {
  double sum = 0;
  for (const BillingRegisterLine& l : lines) sum += l.*column;
  return sum;
}

TEST(DemoInstallation, BillingFilesAgreeWithTheTransactions) {
  Demo d;
  // Each month's billing summary: the rule over what its closed posting log
  // holds; RELK.SUM and SUMMARY.CAT the two months together.
  Totals year{};
  // Carries January's billed total into February's check and, after the loop, February's total
  // into the comparison with the customer file.
  double previousBilled = 0;
  for (std::string name : {"JAN90", "FEB90"}) {
    SCOPED_TRACE(name);
    const std::string pst = d.dir.Read(name + ".PST");
    // A log record is 131 bytes: 14 bytes ahead of a 117-byte transaction. The size must divide
    // evenly, or the slices below would drift out of step with the records.
    ASSERT_EQ(pst.size() % 131, 0u);
    Totals month{};
    for (size_t at = 0; at < pst.size(); at += 131)
      AddRule(month, DecodeTransaction(pst.substr(at + 14, 117)));
    auto bsm = ReadBillingSummary(d.fs, name + ".BSM");
    ASSERT_TRUE(bsm);
    for (size_t i = 0; i < 23; ++i) {
      EXPECT_TRUE(Near(bsm->totals[i], month[i])) << i + 1;
      year[i] += month[i];
    }

    // The register: billed = previous - payments + charges on every line;
    // its charges the summary's 7 to 22, its payments -(1 + 6 + 23); its
    // previous balances the billed total of the month before (January:
    // the opening balances).
    auto lines = ReadRegisterLines(d.fs, name + ".REG");
    ASSERT_TRUE(lines && lines->size() >= 40);
    for (const BillingRegisterLine& l : *lines)
      EXPECT_TRUE(Near(l.billed, l.previous - l.payments + l.charges)) << l.text;
    double charges = 0;
    // Indexes 6 to 21 are summaries 7 to 22, as the array counts from 0.
    for (size_t i = 6; i < 22; ++i) charges += month[i];
    EXPECT_TRUE(Near(RegisterTotal(*lines, &BillingRegisterLine::charges), charges));
    EXPECT_TRUE(Near(RegisterTotal(*lines, &BillingRegisterLine::payments),
                     -(month[0] + month[5] + month[22])));
    if (name == "FEB90") {
      EXPECT_TRUE(Near(RegisterTotal(*lines, &BillingRegisterLine::previous), previousBilled));
    }
    previousBilled = RegisterTotal(*lines, &BillingRegisterLine::billed);
  }
  auto ytd = ReadBillingSummary(d.fs, "RELK.SUM");
  ASSERT_TRUE(ytd);
  SummaryTable summary = LoadSummaryTable(d.fs, "SUMMARY.CAT");
  SummaryTable defaults = DefaultSummaryTable();
  for (size_t i = 0; i < 23; ++i) {
    EXPECT_TRUE(Near(ytd->totals[i], year[i])) << i + 1;
    EXPECT_TRUE(Near(summary[i].SUMAMOUNT, year[i])) << i + 1;
    // Only the first six names are compared with the defaults; the later entries are checked for
    // being defined or not, at summaries 7 and 17.
    if (i < 6) {
      EXPECT_EQ(summary[i].SUMNAME, defaults[i].SUMNAME);
    }
  }
  EXPECT_TRUE(summary[6].IsDefined());
  EXPECT_FALSE(summary[16].IsDefined());

  // What the customers owe now is what February billed.
  CustomerFile customers(d.fs, "CUSTOMER.MAS");
  double owed = 0;
  for (int n = 1; n <= customers.Count().count; ++n) {
    CustomerRecord c = *customers.Read(n);
    owed += c.PASTDUE + c.BALANCE + c.CHARGES;
    // Billing has moved the month's charges and payments into the balances, so both fields are
    // back at zero.
    EXPECT_EQ(c.CHARGES, 0);
    EXPECT_EQ(c.PAYMENTS, 0);
  }
  EXPECT_TRUE(Near(owed, previousBilled));
  std::string raw = d.dir.Read("FEB90.REG");
  EXPECT_EQ(raw.substr(raw.size() - 2), "\r\n");
}

TEST(DemoInstallation, MarchWaitsForItsPostingAndBilling) {
  Demo d;
  // Only the plan is made here; the test looks at its items and does not carry the posting out.
  PlanResult planned = PlanPosting(d.fs, "", "MAR90.TRN");
  ASSERT_TRUE(planned.ok) << planned.error;
  int refused = 0;
  for (const PlanItem& item : planned.plan.items) refused += item.refusal != Refusal::kNone;
  EXPECT_EQ(refused, 0);
  EXPECT_GT(planned.plan.items.size(), 150u);
  // A billing at the end of March is due (more than 20 days after February's).
  HistoryRead history = ReadBillingHistory(d.fs, "");
  ASSERT_TRUE(history.ok);
  // Dates are given as year, month and day, two digits each.
  EXPECT_EQ(CheckBillingDate(history.history, "900331").check, DateCheck::kOk);
  EXPECT_EQ(history.history.LastBilling()->name, "FEB90");
}

// Two installations written to separate directories with the same default options must match byte
// for byte, so the generated data may depend on the seed alone and not on the clock or the path.
// The last check makes sure that the seed does matter.
TEST(DemoInstallation, SameSeedSameBytes) {
  Demo a, b;
  for (std::string name :
       {"CUSTOMER.MAS", "TRANS.CAT", "SUMMARY.CAT", "JAN90.TRN", "FEB90.TRN", "MAR90.TRN",
        "FEB90.REG", "FEB90.BSM", "FEB90.STM", "FEB90.PST", "RELK.SUM", "RELK.SYS", "BILLING.HST"})
    EXPECT_EQ(a.dir.Read(name), b.dir.Read(name)) << name;
  EXPECT_NE(demo::TransactionFileBytes(demo::MakeTransactions(50, 1)),
            demo::TransactionFileBytes(demo::MakeTransactions(50, 2)));
}

TEST(DemoInstallation, LargeFileUpToTheRecordLimit) {
  TempDir dir;
  FileSystem fs(dir.Path());
  std::string error;
  ASSERT_TRUE(demo::WriteLargeTransactionFile(fs, kMaxRecords, demo::kDefaultSeed, &error))
      << error;
  TransactionFile f(fs, "LARGE.TRN");
  CountResult c = f.Count();
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(c.count, kMaxRecords);
  EXPECT_EQ(f.Read(kMaxRecords)->TRANSID, kMaxRecords);
  // A request for 40000 transactions is cut down to kMaxRecords instead of failing.
  EXPECT_EQ(demo::MakeTransactions(40000, 1).size(), static_cast<size_t>(kMaxRecords));

  // Smaller and larger installations stay consistent.
  demo::DemoOptions o;
  o.customers = 5;
  o.categories = 60;
  // Writes into the directory that already holds LARGE.TRN, with only the two counts changed from
  // the defaults.
  ASSERT_TRUE(demo::WriteDemoInstallation(fs, o, &error)) << error;
  EXPECT_EQ(CustomerFile(fs, "CUSTOMER.MAS").Count().count, 5);
  EXPECT_EQ(TransCatFile(fs, "TRANS.CAT").Count().count, 60);
}

// The customers added past the demo's own for a larger installation: IDs
// as the customer file takes them (capitals, left-justified, at most 12,
// keys unique and ascending), active, with names of their own; never more
// than a file holds.
TEST(DemoInstallation, AddedCustomersUpToTheRecordLimit) {
  const std::vector<CustomerRecord> seeded = demo::DemoCustomers(demo::kDefaultCustomers);
  std::set<std::string> seededKeys;
  for (const CustomerRecord& c : seeded) seededKeys.insert(RemoveBlanks(c.TID));
  const std::vector<CustomerRecord> all = demo::DemoCustomers(kMaxRecords);
  ASSERT_EQ(all.size(), static_cast<size_t>(kMaxRecords));
  EXPECT_EQ(demo::DemoCustomers(kMaxRecords + 1).size(), static_cast<size_t>(kMaxRecords));
  std::string previous;
  std::set<std::string> names;
  int added = 0, inactive = 0, badIds = 0, longNames = 0;
  for (const CustomerRecord& c : all) {
    const std::string key = RemoveBlanks(c.TID);
    ASSERT_LT(previous, key);
    previous = key;
    badIds += c.TID != ToUpper(c.TID) || c.TID.size() > 12 || c.TID.front() == ' ';
    longNames += c.NAME.size() > 30;
    if (seededKeys.count(key)) continue;
    ++added;
    inactive += !c.IsActive();
    names.insert(c.NAME);
  }
  EXPECT_EQ(added, kMaxRecords - demo::kDefaultCustomers);
  EXPECT_EQ(badIds, 0);
  EXPECT_EQ(longNames, 0);
  EXPECT_EQ(inactive, 0);
  EXPECT_GT(names.size(), static_cast<size_t>(added) * 9 / 10);
}

long long Cents(double v) {
  return std::llround(v * 100);
}

// What posting LARGE.TRN must move on each customer, from the file's bytes.
struct CustomerMoves {
  long long charges = 0;   // TOTAL + SALESTAX of the charges (7 to 22)
  long long owed = 0;      // TOTAL + SALESTAX of all
  long long payments = 0;  // -(TOTAL + SALESTAX) of payments and credits
};

// LARGE.TRN of an installation of 300 customers, written with it or later
// into it: entered, not posted, spread over all the customers, each amount
// signed as entry stores it, so that posting takes every record without a
// refusal or a question, each customer moves by its own transactions, and
// the billing of the file goes through.
TEST(DemoInstallation, LargeFilePostsWholeAndBills) {
  constexpr int kCustomers = 300;
  constexpr int kTransactions = 2000;
  std::string written;  // LARGE.TRN as written with the installation
  for (bool later : {false, true}) {
    SCOPED_TRACE(later ? "written into the installation later" : "written with the installation");
    TempDir dir;
    FileSystem fs(dir.Path());
    std::string error;
    demo::DemoOptions o;
    o.customers = kCustomers;
    o.largeTransactions = later ? 0 : kTransactions;
    ASSERT_TRUE(demo::WriteDemoInstallation(fs, o, &error)) << error;
    if (later) {
      ASSERT_FALSE(dir.Has("LARGE.TRN"));
      ASSERT_TRUE(demo::WriteLargeTransactionFile(fs, kTransactions, demo::kDefaultSeed, &error))
          << error;
      // Made for the installation as it stands: the same as written with it.
      EXPECT_EQ(dir.Read("LARGE.TRN"), written);
    } else {
      written = dir.Read("LARGE.TRN");
    }
    CustomerFile customers(fs, "CUSTOMER.MAS");
    ASSERT_EQ(customers.Count().count, kCustomers);
    std::map<std::string, CustomerRecord> before;
    for (int n = 1; n <= kCustomers; ++n) {
      CustomerRecord c = *customers.Read(n);
      before[RemoveBlanks(c.TID)] = c;
    }

    TransactionFile large(fs, "LARGE.TRN");
    ASSERT_EQ(large.Count().count, kTransactions);
    std::map<std::string, CustomerMoves> moves;
    for (int n = 1; n <= kTransactions; ++n) {
      TransactionRecord t = *large.Read(n);
      EXPECT_EQ(t.POSTED + t.BILLED + t.DELETED, "111") << n;
      EXPECT_EQ(t.TRANSID, n);
      EXPECT_EQ(t.TDATE.substr(0, 4), "9003");
      const int s = SummaryNumberOf(t);
      const long long amount = Cents(t.TOTAL + t.SALESTAX);
      if (IsPaymentOrCredit(s)) {
        EXPECT_LT(t.TOTAL, 0) << n;
        EXPECT_LE(t.SALESTAX, 0) << n;
      } else {
        EXPECT_GE(t.TOTAL, 0) << n;
        EXPECT_GE(t.SALESTAX, 0) << n;
      }
      CustomerMoves& m = moves[RemoveBlanks(t.TID)];
      m.owed += amount;
      if (IsChargeSummary(s)) m.charges += amount;
      if (IsPaymentOrCredit(s)) m.payments -= amount;
    }
    EXPECT_GT(moves.size(), static_cast<size_t>(kCustomers) * 9 / 10);

    PlanResult planned = PlanPosting(fs, "", "LARGE.TRN");
    ASSERT_TRUE(planned.ok) << planned.error;
    ASSERT_EQ(planned.plan.items.size(), static_cast<size_t>(kTransactions));
    for (const PlanItem& item : planned.plan.items) {
      EXPECT_EQ(item.refusal, Refusal::kNone) << item.record;
      EXPECT_TRUE(item.questions.empty()) << item.record;
      EXPECT_TRUE(item.post) << item.record;
    }
    PostingResult posted = RunPosting(fs, planned.plan, 'A');
    ASSERT_TRUE(posted) << posted.error;
    EXPECT_EQ(posted.posted, kTransactions);

    ASSERT_EQ(customers.Count().count, kCustomers);
    for (int n = 1; n <= kCustomers; ++n) {
      const CustomerRecord c = *customers.Read(n);
      const std::string key = RemoveBlanks(c.TID);
      const CustomerRecord& b = before[key];
      const CustomerMoves& m = moves[key];
      EXPECT_EQ(Cents(c.CHARGES) - Cents(b.CHARGES), m.charges) << key;
      EXPECT_EQ(Cents(c.PASTDUE + c.BALANCE + c.CHARGES) - Cents(b.PASTDUE + b.BALANCE + b.CHARGES),
                m.owed)
          << key;
      EXPECT_EQ(Cents(c.PAYMENTS) - Cents(b.PAYMENTS), m.payments) << key;
    }

    // The billing of the file at the end of March.
    HistoryRead history = ReadBillingHistory(fs, "");
    ASSERT_TRUE(history.ok);
    ASSERT_EQ(CheckBillingDate(history.history, "900331").check, DateCheck::kOk);
    BillingName name = CheckBillingName(fs, "", "LARGE");
    ASSERT_EQ(name.check, NameCheck::kOk);
    BillingPlanResult bill = PlanBilling(
        fs, "",
        BillingRequest{
            .date = "900331", .periodFile = "LARGE.TRN", .name = name.name, .today = "900331"});
    ASSERT_TRUE(bill) << bill.error;
    EXPECT_EQ(bill.plan.leftUnposted, 0);
    BillingResult billed = RunBilling(fs, bill.plan);
    ASSERT_TRUE(billed) << billed.error;
    EXPECT_GT(billed.statements, kCustomers / 2);
    const int count = large.Count().count;
    EXPECT_GE(count, kTransactions);
    for (int n = 1; n <= count; ++n) {
      TransactionRecord t = *large.Read(n);
      EXPECT_EQ(t.POSTED + t.BILLED, "00") << n;
    }
  }
}

// Into an installation whose data files lie in its data path, LARGE.TRN
// goes beside them and is made for the customers they hold.
TEST(DemoInstallation, LargeFileGoesIntoTheDataPath) {
  TempDir data, dir;
  FileSystem fs(dir.Path());
  std::string error;
  {
    FileSystem other(data.Path());
    demo::DemoOptions o;
    o.customers = 120;
    ASSERT_TRUE(demo::WriteDemoInstallation(other, o, &error)) << error;
  }
  ASSERT_TRUE(demo::WriteDemoInstallation(fs, demo::DemoOptions{}, &error)) << error;
  SystemRecord sys = DecodeSystemRecord(dir.Read("RELK.SYS"));
  sys.DATAPATH = "DATA\\";
  dir.Write("RELK.SYS", EncodeSystemRecord(sys));
  for (std::string name : {"CUSTOMER.MAS", "TRANS.CAT", "SUMMARY.CAT"})
    dir.Write("DATA/" + name, data.Read(name));

  ASSERT_TRUE(demo::WriteLargeTransactionFile(fs, 500, demo::kDefaultSeed, &error)) << error;
  EXPECT_FALSE(dir.Has("LARGE.TRN"));
  PlanResult planned = PlanPosting(fs, "DATA\\", "DATA\\LARGE.TRN");
  ASSERT_TRUE(planned.ok) << planned.error;
  ASSERT_EQ(planned.plan.items.size(), 500u);
  std::set<std::string> ids;
  int posted = 0;
  for (const PlanItem& item : planned.plan.items) {
    posted += item.post;
    ids.insert(RemoveBlanks(item.t.TID));
  }
  EXPECT_EQ(posted, 500);
  EXPECT_GT(ids.size(), 80u);  // the 120 of the data path, not the 40 of the folder
}

}  // namespace
}  // namespace relk
