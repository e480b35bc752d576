// The demo installation is complete and consistent: the files count right,
// the customers are in ID order, the totals agree with the transactions.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "common/billing_files.h"
#include "common/codec.h"
#include "common/customer_file.h"
#include "common/numbers.h"
#include "common/summary_file.h"
#include "common/system_file.h"
#include "common/transaction_file.h"
#include "common/transcat_file.h"
#include "tests/support/harness.h"
#include "tools/demo/demo_data.h"

namespace relk {
namespace {

using test::TempDir;

struct Demo {
  TempDir dir;
  FileSystem fs{dir.Path()};
  Demo() {
    std::string error;
    EXPECT_TRUE(demo::WriteDemoInstallation(fs, demo::DemoOptions{}, &error)) << error;
  }
  std::vector<TransactionRecord> Transactions(const std::string& name) {
    TransactionFile f(fs, name);
    std::vector<TransactionRecord> out;
    CountResult c = f.Count();
    for (int n = 1; n <= c.count; ++n) out.push_back(*f.Read(n));
    return out;
  }
};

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
  } cases[] = {{"CUSTOMER.MAS", 302, 40}, {"TRANS.CAT", 201, 25},  {"SUMMARY.CAT", 29, 23},
               {"JAN90.TRN", 117, 180},   {"FEB90.TRN", 117, 220}, {"JANFEB90.TRN", 117, 400},
               {"FEB90.BSM", 184, 1},     {"RELK.SUM", 184, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(d.dir.Read(c.name).size(), c.recordLength * static_cast<size_t>(c.count)) << c.name;
  }
  EXPECT_TRUE(d.dir.Has("FEB90.REG"));
  EXPECT_FALSE(d.dir.Has("LARGE.TRN"));
  EXPECT_EQ(d.fs.List("", "TRN"), (std::vector<std::string>{"FEB90", "JAN90", "JANFEB90"}));
}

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
    EXPECT_LT(previous, key) << "record " << n;
    previous = key;
    EXPECT_EQ(c.TID, ToUpper(c.TID));
    CustomerLookup hit = file.FindById(key, count);
    EXPECT_TRUE(hit.found && hit.record == n) << key;
    active += c.IsActive();
    inactive += c.IsInactive();
    neither += !c.IsActive() && !c.IsInactive();
    pastDue += c.IsPastDue();
    credit += c.PASTDUE < 0;
    exempt += c.IsExempt();
    innerBlank += TrimBlanks(c.TID).find(' ') != std::string::npos;
    noAddr2 += TrimBlanks(c.ADDR2).empty();
    contacts += !TrimBlanks(c.CONTACT).empty();
    references += !TrimBlanks(c.REFERENCE).empty();
  }
  EXPECT_GT(active, 20);
  EXPECT_GT(inactive, 2);
  EXPECT_EQ(neither, 1);
  EXPECT_GT(pastDue, 3);
  EXPECT_EQ(credit, 1);
  EXPECT_GT(exempt, 3);
  EXPECT_EQ(innerBlank, 1);
  EXPECT_GT(noAddr2, 20);
  EXPECT_GT(contacts, 20);
  EXPECT_GT(references, 5);
}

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
  std::vector<int> used(total.size());
  for (std::string name : {"JAN90.TRN", "FEB90.TRN"}) {
    for (const TransactionRecord& t : d.Transactions(name)) {
      int n = static_cast<int>(t.TRANSCAT);
      ASSERT_GE(n, 0);
      ASSERT_LE(n, count);
      EXPECT_TRUE(customers.FindById(RemoveBlanks(t.TID), customerCount).found) << t.TID;
      if (n == 0) continue;
      const TransCatRecord& c = table[static_cast<size_t>(n - 1)];
      EXPECT_FALSE(c.IsPlaceholder());
      EXPECT_EQ(static_cast<int>(t.SUMMARYNO), c.SummaryNumber());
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
    leftForm += c.SUMNO[0] != ' ';
    blankForm += c.SUMNO[0] == ' ';
    badDay += c.AUTODATE != c.BillingDay();
    if (c.AUTOBILL == "Y") {
      ++autobill;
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

TEST(DemoInstallation, TransactionsCoverSummariesAndFlags) {
  Demo d;
  std::vector<TransactionRecord> jan = d.Transactions("JAN90.TRN");
  std::set<int> summaries;
  std::set<std::string> combos;
  for (size_t i = 0; i < jan.size(); ++i) {
    const TransactionRecord& t = jan[i];
    EXPECT_EQ(t.TRANSID, static_cast<int>(i + 1));
    EXPECT_EQ(t.TDATE.substr(0, 4), "9001");
    EXPECT_EQ(t.TDATE.substr(6), "  ");
    if (i > 0) {
      EXPECT_LE(jan[i - 1].TDATE, t.TDATE);
    }
    summaries.insert(static_cast<int>(t.SUMMARYNO));
    combos.insert(t.POSTED + t.BILLED + t.DELETED);
  }
  EXPECT_EQ(summaries.size(), 23u);
  EXPECT_EQ(*summaries.begin(), 1);
  EXPECT_EQ(*summaries.rbegin(), 23);
  for (std::string c : {"000", "001", "010", "011", "100", "101", "110", "111"})
    EXPECT_TRUE(combos.count(c)) << c;

  // The merged file: January's records, then February's, TRANSIDs kept.
  std::vector<TransactionRecord> merged = d.Transactions("JANFEB90.TRN");
  EXPECT_EQ(merged[180].TRANSID, 1);
  EXPECT_EQ(merged[180].TDATE.substr(0, 4), "9002");
  EXPECT_EQ(d.dir.Read("JANFEB90.TRN"), d.dir.Read("JAN90.TRN") + d.dir.Read("FEB90.TRN"));
}

TEST(DemoInstallation, SummariesAndBillingFilesAddUp) {
  Demo d;
  std::array<double, 23> feb{}, year{};
  auto add = [](std::array<double, 23>& t, const std::vector<TransactionRecord>& trs) {
    for (const TransactionRecord& r : trs) {
      if (r.DELETED != "1") continue;
      t[static_cast<size_t>(RoundHalfEven(r.SUMMARYNO)) - 1] += r.TOTAL;
      t[20] += r.SALESTAX;
    }
  };
  add(feb, d.Transactions("FEB90.TRN"));
  year = feb;
  add(year, d.Transactions("JAN90.TRN"));

  auto bsm = ReadBillingSummary(d.fs, "FEB90.BSM");
  auto ytd = ReadBillingSummary(d.fs, "RELK.SUM");
  ASSERT_TRUE(bsm && ytd);
  SummaryTable summary = LoadSummaryTable(d.fs, "SUMMARY.CAT");
  SummaryTable defaults = DefaultSummaryTable();
  for (size_t i = 0; i < 23; ++i) {
    EXPECT_TRUE(Near(bsm->totals[i], feb[i])) << i + 1;
    EXPECT_TRUE(Near(ytd->totals[i], year[i])) << i + 1;
    if (i < 6) {
      EXPECT_EQ(summary[i].SUMNAME, defaults[i].SUMNAME);
    }
    if (summary[i].IsDefined()) {
      EXPECT_TRUE(Near(summary[i].SUMAMOUNT, year[i])) << i + 1;
    }
    EXPECT_EQ(summary[i].SUMSTATUS, summary[i].SUMAMOUNT != 0 ? "U" : "N");
  }
  EXPECT_TRUE(summary[6].IsDefined());
  EXPECT_FALSE(summary[16].IsDefined());

  auto lines = ReadRegisterLines(d.fs, "FEB90.REG");
  ASSERT_TRUE(lines && lines->size() > 20);
  std::string raw = d.dir.Read("FEB90.REG");
  EXPECT_EQ(raw.substr(raw.size() - 2), "\r\n");
  EXPECT_EQ((*lines)[0].previous + (*lines)[0].billed, 0);  // the heading adds nothing
  EXPECT_EQ((*lines)[1].text, "");
  int items = 0;
  for (size_t i = 2; i < lines->size(); ++i) {
    const BillingRegisterLine& l = (*lines)[i];
    EXPECT_TRUE(Near(l.billed, l.previous - l.payments + l.charges)) << l.text;
    EXPECT_EQ(l.text.size(), 77u);
    items += l.charges != 0;
  }
  EXPECT_GT(items, 20);
}

TEST(DemoInstallation, SameSeedSameBytes) {
  Demo a, b;
  for (std::string name : {"CUSTOMER.MAS", "TRANS.CAT", "SUMMARY.CAT", "JAN90.TRN", "FEB90.TRN",
                           "FEB90.REG", "FEB90.BSM", "RELK.SUM", "RELK.SYS"})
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
  EXPECT_EQ(demo::MakeTransactions(40000, 1).size(), static_cast<size_t>(kMaxRecords));

  // Smaller and larger installations stay consistent.
  demo::DemoOptions o;
  o.customers = 5;
  o.categories = 60;
  ASSERT_TRUE(demo::WriteDemoInstallation(fs, o, &error)) << error;
  EXPECT_EQ(CustomerFile(fs, "CUSTOMER.MAS").Count().count, 5);
  EXPECT_EQ(TransCatFile(fs, "TRANS.CAT").Count().count, 60);
}

}  // namespace
}  // namespace relk
