// The billing run on a small installation: the plan, the automatic and late
// charges, the statements and the register, the ageing, the billed marks,
// the billing files, and identities 4 to 7 recomputed from the files.
#include "receivables/billing.h"

#include <gtest/gtest.h>
#include <cmath>

#include "common/commit.h"
#include "receivables/billing_backup.h"
#include "receivables/opening_balances.h"
#include "tests/receivables/billing_fixture.h"
#include "tests/support/faulty_filesystem.h"

namespace relk::test {
namespace {

BillingPlan Plan(BillingHarness& h, const BillingRequest& request) {
  BillingPlanResult p = PlanBilling(h.fs, kPrefix, request);
  EXPECT_TRUE(p.ok) << p.error;
  return std::move(p.plan);
}

void Bill(BillingHarness& h, const BillingRequest& request) {
  BillingPlan plan = Plan(h, request);
  BillingResult r = RunBilling(h.fs, plan);
  ASSERT_TRUE(r.ok) << r.error;
}

// One statement of a NAME.STM in the generic layout, read back from its
// pages: the account, the previous balance, the detail lines (charges as
// they stand, payments and credits negative) and the amount due.
struct StatementReadBack {
  std::string tid;
  long long previous = 0, lines = 0, due = 0;
  int count = 0;
  std::vector<long long> amounts;
};
std::map<int, StatementReadBack> ReadStatements(std::string_view stm) {
  std::map<int, StatementReadBack> out;
  size_t pos = 0;
  while (pos < stm.size()) {
    size_t end = stm.find('\f', pos);
    EXPECT_NE(end, std::string_view::npos) << "every page ends with a form feed";
    if (end == std::string_view::npos) break;
    std::string_view page = stm.substr(pos, end - pos);
    pos = end + 1;
    StatementReadBack* s = nullptr;
    bool detail = false;
    for (size_t at = 0, eol; (eol = page.find("\r\n", at)) != std::string_view::npos;
         at = eol + 2) {
      const std::string line(page.substr(at, eol - at));
      if (s == nullptr) {  // line 1: the statement number at 69
        s = &out[static_cast<int>(Column(line, 69, 80))];
        continue;
      }
      if (line.rfind("Account: ", 50) == 50) s->tid = TrimBlanks(line.substr(68));
      if (line.rfind("DATE      DESCRIPTION", 0) == 0) {
        detail = true;
        continue;
      }
      if (line.rfind("          PREVIOUS BALANCE", 0) == 0)
        s->previous = Cents(Column(line, 63, 72));
      if (line.rfind("          AMOUNT DUE", 0) == 0) s->due = Cents(Column(line, 63, 72));
      if (!detail) continue;
      if (line.empty() || line[0] == ' ') {
        detail = false;
        continue;
      }
      const long long amount = Cents(Column(line, 45, 54)) - Cents(Column(line, 63, 72));
      s->lines += amount;
      s->amounts.push_back(amount);
      ++s->count;
    }
  }
  return out;
}

// Identities 4 to 7 of billing name, from the files: the register, the
// billing summary, the closed log, RELK.SUM before (ytdBefore) and the
// customers afterwards; previousBilled is the billed total of the billing
// before (or the owed total when there was none).
void ExpectIdentities(const BillingHarness& h, std::string_view name,
                      const std::vector<double>& ytdBefore, long long previousBilled) {
  const std::string n(name);
  std::vector<RegisterRow> rows = ReadRegister(h.File(n + ".REG"));
  std::vector<double> bsm = ReadSummaryRecord(h.File(n + ".BSM"));
  std::vector<ClosedEntry> pst = ReadClosedLog(h.File(n + ".PST"));
  std::vector<RawCustomer> customers = h.Customers();
  std::map<std::string, long long> owed;
  for (const RawCustomer& c : customers) owed[RemoveBlanks(c.tid)] = Cents(c.Owed());

  // Identity 4: billed = previous - payments + charges on every line; the
  // billed column sums to the billed customers' owed.
  long long prevSum = 0, paySum = 0, chgSum = 0, billedSum = 0, owedSum = 0;
  for (const RegisterRow& r : rows) {
    EXPECT_EQ(Cents(r.billed), Cents(r.previous) - Cents(r.payments) + Cents(r.charges)) << r.text;
    prevSum += Cents(r.previous);
    paySum += Cents(r.payments);
    chgSum += Cents(r.charges);
    billedSum += Cents(r.billed);
    owedSum += owed[RemoveBlanks(r.tid)];
    EXPECT_EQ(Cents(r.billed), owed[RemoveBlanks(r.tid)]) << r.text;
  }
  EXPECT_EQ(billedSum, owedSum);

  // Identity 5: the billing summary is the summary rule over exactly the
  // closed log's transactions, and RELK.SUM moved by it.
  std::vector<double> rule(23, 0);
  for (const ClosedEntry& e : pst) AddRule(e.t, rule);
  std::vector<double> ytd = ReadSummaryRecord(h.File("RELK.SUM"));
  for (size_t i = 0; i < 23; ++i) {
    EXPECT_EQ(Cents(bsm[i]), Cents(rule[i])) << "summary category " << i + 1;
    EXPECT_EQ(Cents(ytd[i]), Cents(ytdBefore[i]) + Cents(bsm[i])) << "summary category " << i + 1;
  }

  // Identity 6: the register's charges = BSM 7 to 22, its payments =
  // -(BSM 1 + 6 + 23), its previous balances = the previous billed total.
  long long charges = 0;
  for (size_t i = 6; i <= 21; ++i) charges += Cents(bsm[i]);
  EXPECT_EQ(chgSum, charges);
  EXPECT_EQ(paySum, -(Cents(bsm[0]) + Cents(bsm[5]) + Cents(bsm[22])));
  EXPECT_EQ(prevSum, previousBilled);

  // Identity 7: previous + the statement's lines (the closed log's
  // transactions of the customer) = the amount due.
  std::map<std::string, long long> lines;
  for (const ClosedEntry& e : pst) lines[RemoveBlanks(e.t.tid)] += Cents(e.t.total + e.t.tax);
  for (const RegisterRow& r : rows)
    EXPECT_EQ(Cents(r.previous) + lines[RemoveBlanks(r.tid)], Cents(r.billed)) << r.text;
  // And on the statements of NAME.STM themselves: one for every register
  // line, with the closed log's transactions of its customer as lines.
  std::map<std::string, int> logLines;
  for (const ClosedEntry& e : pst) ++logLines[RemoveBlanks(e.t.tid)];
  const std::map<int, StatementReadBack> statements = ReadStatements(h.File(n + ".STM"));
  EXPECT_EQ(statements.size(), rows.size());
  for (const RegisterRow& r : rows) {
    auto it = statements.find(r.number);
    ASSERT_NE(it, statements.end()) << r.text;
    const StatementReadBack& s = it->second;
    EXPECT_EQ(s.tid, r.tid) << r.text;
    EXPECT_EQ(s.previous, Cents(r.previous)) << r.text;
    EXPECT_EQ(s.due, Cents(r.billed)) << r.text;
    EXPECT_EQ(s.previous + s.lines, s.due) << r.text;
    EXPECT_EQ(s.count, logLines[RemoveBlanks(r.tid)]) << r.text;
  }

  // Every transaction of the closed log is billed, in its own file too.
  for (const ClosedEntry& e : pst) {
    EXPECT_EQ(e.t.billed, '0');
    std::string file = h.File(e.file);
    ASSERT_GE(file.size(), static_cast<size_t>(e.record) * 117) << e.file;
    EXPECT_EQ(file.substr(static_cast<size_t>(e.record - 1) * 117, 117), e.bytes)
        << e.file << " #" << e.record;
  }
}

long long OwedTotal(const BillingHarness& h) {
  long long total = 0;
  for (const RawCustomer& c : h.Customers())
    total += Cents(c.pastDue + c.balance + c.payments);  // owed at the last statement
  return total;
}

TEST(BillingPlan, ChargesSkipsAndPostingShownBeforeTheRun) {
  BillingHarness h;
  h.WritePeriod();
  BillingPlan plan = Plan(h, h.Request("260616"));
  EXPECT_EQ(plan.toPost, 1);
  EXPECT_EQ(plan.leftUnposted, 0);
  EXPECT_TRUE(plan.firstOfMonth);

  ASSERT_EQ(plan.autoCharges.size(), 2u);
  EXPECT_EQ(plan.autoCharges[0].title, "RENT");
  EXPECT_EQ(TrimBlanks(plan.autoCharges[0].tid), "A100");
  EXPECT_EQ(plan.autoCharges[0].total, 100);
  EXPECT_EQ(plan.autoCharges[0].salesTax, 0);
  EXPECT_EQ(plan.autoCharges[1].title, "STORAGE");
  EXPECT_EQ(plan.autoCharges[1].quantity, 1);
  EXPECT_EQ(plan.autoCharges[1].salesTax, 0.5);

  struct Skip {
    int category;
    SkipReason reason;
  };
  const Skip expected[] = {{5, SkipReason::kInactive},
                           {6, SkipReason::kNoCustomer},
                           {7, SkipReason::kBlankBillTo},
                           {8, SkipReason::kSummaryNotCharge}};
  ASSERT_EQ(plan.skipped.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(plan.skipped[i].category, expected[i].category);
    EXPECT_EQ(plan.skipped[i].reason, expected[i].reason) << plan.skipped[i].title;
    EXPECT_FALSE(SkipReasonText(plan.skipped[i].reason).empty());
  }

  ASSERT_EQ(plan.lateCharges.size(), 2u);
  EXPECT_EQ(plan.lateCharges[0].due, 60);
  EXPECT_EQ(plan.lateCharges[0].total, 0.9);
  EXPECT_EQ(plan.lateCharges[1].due, 80);
  EXPECT_EQ(plan.lateCharges[1].total, 1.6);

  EXPECT_EQ(plan.customers, 3);
  EXPECT_EQ(plan.firstStatement, 101);
  EXPECT_EQ(plan.lastStatement, 103);
  EXPECT_EQ(Cents(plan.totals.previous), 15500);  // 100 - 25 + 80
  EXPECT_EQ(Cents(plan.totals.payments), 4000);
  EXPECT_EQ(Cents(plan.totals.billed), 20815 - 1450 + 9210);
  // The plan wrote nothing.
  EXPECT_FALSE(h.Has("JUNE26.REG"));
}

TEST(BillingRun, FilesRegisterAgeingAndIdentities) {
  BillingHarness h;
  h.WritePeriod();
  const long long previous = OwedTotal(h);
  Bill(h, h.Request("260616"));

  // The register: customer lines only, in the exact columns.
  std::string reg = h.File("JUNE26.REG");
  std::vector<RegisterRow> rows = ReadRegister(reg);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].text,
            "   101    06/16/26  A100              100.00      40.00     148.15     208.15");
  EXPECT_EQ(rows[1].text,
            "   102    06/16/26  B200              -25.00       0.00      10.50     -14.50");
  EXPECT_EQ(rows[2].text,
            "   103    06/16/26  E500               80.00       0.00      12.10      92.10");
  // The ID from column 21; the amounts in columns 35-44, 46-55, 57-66, 68-77.
  EXPECT_EQ(rows[0].text.substr(20, 4), "A100");
  EXPECT_EQ(rows[0].text.substr(34, 10), "    100.00");
  EXPECT_EQ(rows[0].text.substr(45, 10), "     40.00");
  EXPECT_EQ(rows[0].text.substr(56, 10), "    148.15");
  EXPECT_EQ(rows[0].text.substr(67, 10), "    208.15");
  EXPECT_EQ(rows[0].text.size(), 77u);

  // Ageing: past due = the unpaid part of the previous statement.
  std::vector<RawCustomer> c = h.Customers();
  EXPECT_EQ(Cents(c[0].pastDue), 6000);
  EXPECT_EQ(Cents(c[0].balance), 14815);
  EXPECT_EQ(c[0].charges, 0);
  EXPECT_EQ(c[0].payments, 0);
  EXPECT_EQ(Cents(c[1].pastDue), 0);
  EXPECT_EQ(Cents(c[1].balance), -1450);
  EXPECT_EQ(Cents(c[4].pastDue), 8000);
  EXPECT_EQ(Cents(c[4].balance), 1210);

  // RELK.SYS took the last statement number, the log is empty, and the
  // run's charges are in the period file, posted and billed.
  EXPECT_EQ(RawDouble(h.dir.Read("RELK.SYS"), 175), 103);
  EXPECT_EQ(h.File("POSTING.LOG"), "");
  std::vector<RawTransaction> june = h.Transactions("JUNE.TRN");
  ASSERT_EQ(june.size(), 3u + 4u);  // rent, storage, two late charges
  EXPECT_EQ(june[2].deleted, '0');
  EXPECT_EQ(june[2].billed, '1');  // the deleted one is not billed
  for (size_t i = 3; i < june.size(); ++i) {
    EXPECT_EQ(june[i].transId, static_cast<int16_t>(i + 1));
    EXPECT_EQ(june[i].posted, '0');
    EXPECT_EQ(june[i].billed, '0');
  }
  EXPECT_EQ(june[5].summary, 22);
  EXPECT_EQ(june[5].category, 0);
  EXPECT_EQ(h.File("JUNE.TRN").substr(5 * 117 + 22, 11), "LATE CHARGE");

  // BILLED of the categories: "0" for those charged, "1" for the rest.
  std::string cats = h.File("TRANS.CAT");
  std::string billed;
  for (size_t i = 0; i + 201 <= cats.size(); i += 201) billed += cats[i + 76];
  EXPECT_EQ(billed, "1100111111");

  ExpectIdentities(h, "JUNE26", std::vector<double>(23, 0), previous);

  // NAME.STM: the three statements, one after another; the credit balance
  // says so.
  const std::string stm = h.File("JUNE26.STM");
  EXPECT_EQ(std::count(stm.begin(), stm.end(), '\f'), 3);
  const size_t b200 = stm.find("B200");
  ASSERT_NE(b200, std::string::npos);
  EXPECT_NE(stm.substr(b200, stm.find('\f', b200) - b200).find("CREDIT BALANCE"),
            std::string::npos);
  // Taxed lines stand on the statements with their tax: A100's service call
  // of 45.00 + 2.25, E500's STORAGE of 10.00 + 0.50 (identity 7 above holds
  // with them).
  std::map<std::string, std::vector<long long>> amounts;
  for (const auto& [number, s] : ReadStatements(stm)) amounts[s.tid] = s.amounts;
  EXPECT_EQ(amounts["A100"], (std::vector<long long>{-4000, 4725, 10000, 90}));
  EXPECT_EQ(amounts["E500"], (std::vector<long long>{1050, 160}));

  // The history line.
  HistoryRead hist = ReadBillingHistory(h.fs, kPrefix);
  ASSERT_EQ(hist.history.entries.size(), 1u);
  const HistoryEntry& e = hist.history.entries[0];
  EXPECT_EQ(e.kind, HistoryKind::kBilled);
  EXPECT_EQ(e.name, "JUNE26");
  EXPECT_EQ(e.firstStatement, 101);
  EXPECT_EQ(e.lastStatement, 103);
  EXPECT_EQ(Cents(e.billed), 20815 - 1450 + 9210);
}

TEST(BillingRun, SecondBillingTiesToTheFirstAndMakesNoLateChargesInTheSameMonth) {
  BillingHarness h;
  h.WritePeriod();
  Bill(h, h.Request("260601", "JUNE1"));
  std::vector<double> ytd = ReadSummaryRecord(h.File("RELK.SUM"));
  long long billed = 0;
  for (const RegisterRow& r : ReadRegister(h.File("JUNE1.REG"))) billed += Cents(r.billed);

  // A payment posted from another file before the second billing.
  std::vector<TransactionRecord> more = {Txn(1, "E500", -20, 0, 1, 2, 20, "PAYMENT", "011")};
  h.Write("JULY.TRN", Bytes(more));
  h.Write("POSTING.LOG", EncodePostingLogEntry({"JULY.TRN", 1, EncodeTransaction(more[0])}));
  std::string cm = h.File("CUSTOMER.MAS");
  CustomerRecord e = DecodeCustomer(cm.substr(4 * 302, 302));
  e.PAYMENTS = 20;
  e.PASTDUE -= 20;
  cm.replace(4 * 302, 302, EncodeCustomer(e));
  h.Write("CUSTOMER.MAS", cm);

  BillingPlan plan = Plan(h, h.Request("260625", "JUNE2", "JULY.TRN"));
  EXPECT_FALSE(plan.firstOfMonth);
  EXPECT_TRUE(plan.lateCharges.empty());
  // RENT again (every billing); STORAGE (day 15) not due between the 1st
  // and the 25th? It is: the 15th lies in between.
  ASSERT_EQ(plan.autoCharges.size(), 2u);
  ASSERT_TRUE(RunBilling(h.fs, plan).ok);
  ExpectIdentities(h, "JUNE2", ytd, billed);
  EXPECT_EQ(ReadRegister(h.File("JUNE2.REG"))[0].number, plan.firstStatement);
}

TEST(BillingPlan, QuestionedTransactionsArePostedOnlyWhenAnswered) {
  for (bool answered : {false, true}) {
    BillingHarness h;
    h.WritePeriod();
    // A service call booked under summary category 10, not its category's 9.
    std::string june = h.File("JUNE.TRN");
    june += EncodeTransaction(Txn(4, "E500", 45, 2.25, 10, 1, 1, "SERVICE", "111"));
    june += EncodeTransaction(Txn(5, "Z999", 45, 0, 9, 1, 1, "NOBODY", "111"));  // refused
    h.Write("JUNE.TRN", june);
    BillingRequest request = h.Request("260616");
    if (answered) request.postAlso = {4, 5};
    BillingPlan plan = Plan(h, request);
    EXPECT_EQ(plan.toPost, answered ? 2 : 1);
    EXPECT_EQ(plan.leftUnposted, answered ? 1 : 2);
    ASSERT_TRUE(RunBilling(h.fs, plan).ok);
    std::vector<RawTransaction> t = h.Transactions("JUNE.TRN");
    EXPECT_EQ(t[3].posted, answered ? '0' : '1');
    EXPECT_EQ(t[3].billed, answered ? '0' : '1');
    EXPECT_EQ(t[4].posted, '1');
    EXPECT_EQ(t[4].billed, '1');
  }
}

TEST(BillingRun, FirstBillingsPreviousBalancesAreTheOpeningControlTotal) {
  BillingHarness h;
  // Customers with nothing yet, then their opening balances.
  std::string bytes;
  for (std::string id : {"A100", "B200", "C300"})
    bytes += EncodeCustomer(BillingHarness::Customer(id, "A", 0, 0));
  h.Write("CUSTOMER.MAS", bytes);
  std::vector<OpeningBalance> entries(3);
  entries[0].tid = "A100";
  entries[0].pastDue = 20;
  entries[0].balance = 75.5;
  entries[1].tid = "B200";
  entries[1].balance = -12.25;
  entries[2].tid = "C300";
  entries[2].ytd = 300;
  OpeningResult o = SaveOpeningBalances(h.fs, kPrefix, entries, "260601");
  ASSERT_TRUE(o.ok) << o.error;
  Bill(h, h.Request("260630"));
  long long previous = 0;
  for (const RegisterRow& r : ReadRegister(h.File("JUNE26.REG"))) previous += Cents(r.previous);
  EXPECT_EQ(previous, Cents(o.controlTotal));
  ExpectIdentities(h, "JUNE26", std::vector<double>(23, 0), Cents(o.controlTotal));
}

// AUTODATE counts each billing day after the last billing, up to the
// billing date; with no earlier billing, the days of the billing month.
TEST(BillingPlan, AutomaticChargeDays) {
  struct Case {
    std::vector<std::string> history;
    std::string date;
    int16_t day;
    int expected;  // QUANTITY, 0 = not charged
  };
  const Case cases[] = {
      {{}, "260614", 15, 0},         {{}, "260616", 15, 1},         {{"260614"}, "260616", 15, 1},
      {{"260616"}, "260714", 15, 0}, {{"260616"}, "260716", 15, 1}, {{"260630"}, "260802", 15, 1},
      {{"260630"}, "260802", 1, 2},  {{"260630"}, "260802", 0, 1},  {{"261215"}, "270216", 15, 2},
      {{"260615"}, "260715", 15, 1}, {{}, "260615", 15, 1},
  };
  for (const Case& c : cases) {
    BillingHarness h;
    h.WriteHistory(c.history);
    std::string cats = h.File("TRANS.CAT");
    // STORAGE (category 4) with the day of the case.
    TransCatRecord storage = DecodeTransCat(cats.substr(3 * 201, 201));
    storage.AUTODATE = c.day;
    cats.replace(3 * 201, 201, EncodeTransCat(storage));
    h.Write("TRANS.CAT", cats);
    BillingPlan plan = Plan(h, h.Request(c.date));
    auto it = std::find_if(plan.autoCharges.begin(), plan.autoCharges.end(),
                           [](const AutoCharge& a) { return a.category == 4; });
    const int got = it == plan.autoCharges.end() ? 0 : static_cast<int>(it->quantity);
    EXPECT_EQ(got, c.expected) << c.date << " day " << c.day;
    if (it != plan.autoCharges.end()) {
      EXPECT_EQ(it->total, 10.0 * c.expected);
    }
    if (c.expected == 0) {
      ASSERT_FALSE(plan.skipped.empty());
      EXPECT_EQ(plan.skipped[0].category, 4);
      EXPECT_EQ(plan.skipped[0].reason, SkipReason::kNotDue);
    }
  }
}

// Late charges come with the first billing of each calendar month: not
// with a second one in the same month, but with the first of a later
// month, also in another year and in the same month of another year.
TEST(BillingPlan, LateChargesAtTheFirstBillingOfACalendarMonth) {
  struct Case {
    std::vector<std::string> history;
    std::string date;
    bool late;
  };
  const Case cases[] = {
      {{}, "260616", true},
      {{"260601"}, "260625", false},
      {{"260616"}, "260701", true},
      {{"261215"}, "270105", true},
      {{"260616"}, "270601", true},
      {{"251231"}, "260630", true},
      {{"260601", "260621"}, "260630", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    BillingHarness h;
    h.WriteHistory(c.history);
    BillingPlan plan = Plan(h, h.Request(c.date));
    EXPECT_EQ(plan.firstOfMonth, c.late);
    if (!c.late) {
      EXPECT_TRUE(plan.lateCharges.empty());
      continue;
    }
    ASSERT_EQ(plan.lateCharges.size(), 2u);
    EXPECT_EQ(TrimBlanks(plan.lateCharges[0].tid), "A100");
    EXPECT_EQ(Cents(plan.lateCharges[0].total), 150);  // 100.00 x 1.5 %
    EXPECT_EQ(TrimBlanks(plan.lateCharges[1].tid), "E500");
    EXPECT_EQ(Cents(plan.lateCharges[1].total), 160);  // 80.00 x 2 %
  }
}

// Day numbers count the days across the turn of the century: 2000 is a leap
// year, 00 is 2000 and 99 is 1999; 02/29/90 is no date, 02/29/00 is one.
TEST(BillingDates, DayNumbersAcross2000) {
  struct Case {
    std::string from, to;
    int days;
  };
  const Case cases[] = {
      {"991231", "000101", 1},   {"000228", "000301", 2},   {"000228", "000229", 1},
      {"990228", "990301", 1},   {"900228", "900301", 1},   {"991201", "000301", 91},
      {"000101", "010101", 366}, {"990101", "000101", 365}, {"891231", "260616", 13316},
  };
  for (const Case& c : cases) {
    std::optional<int> from = DayNumber(c.from), to = DayNumber(c.to);
    ASSERT_TRUE(from && to) << c.from << " " << c.to;
    EXPECT_EQ(*to - *from, c.days) << c.from << " to " << c.to;
    EXPECT_EQ(DateOfDay(*from), c.from);
    EXPECT_EQ(DateOfDay(*to), c.to);
  }
  for (std::string bad : {"900229", "990229", "000230", "000431", "001301", "000001", "0002 9"})
    EXPECT_FALSE(DayNumber(bad)) << bad;
  for (std::string good : {"000229", "960229", "040229", "791231", "800101"})
    EXPECT_TRUE(DayNumber(good)) << good;
}

// A customer who owes nothing gets a statement only when the period holds a
// transaction of his: C300 owes nothing; with a charge of 10.00 and its
// payment posted in the period he still owes nothing, and is billed.
TEST(BillingRun, NothingOwedGetsAStatementOnlyWithActivity) {
  for (bool activity : {false, true}) {
    SCOPED_TRACE(activity);
    BillingHarness h;
    if (activity) {
      std::vector<TransactionRecord> june = {
          Txn(1, "C300", 10, 0, 9, 1, 1, "SERVICE", "011"),
          Txn(2, "C300", -10, 0, 1, 2, 10, "PAYMENT", "011"),
      };
      h.Write("JUNE.TRN", Bytes(june));
      h.Write("POSTING.LOG",
              EncodePostingLogEntry({"JUNE.TRN", 1, EncodeTransaction(june[0])}) +
                  EncodePostingLogEntry({"JUNE.TRN", 2, EncodeTransaction(june[1])}));
      std::string cm = h.File("CUSTOMER.MAS");
      CustomerRecord c = DecodeCustomer(cm.substr(2 * 302, 302));
      c.CHARGES = 10;
      c.YTD = 10;
      c.PAYMENTS = 10;
      c.BALANCE = -10;
      cm.replace(2 * 302, 302, EncodeCustomer(c));
      h.Write("CUSTOMER.MAS", cm);
    }
    const long long previous = OwedTotal(h);
    Bill(h, h.Request("260616"));
    std::vector<RegisterRow> rows = ReadRegister(h.File("JUNE26.REG"));
    auto c300 = std::find_if(rows.begin(), rows.end(),
                             [](const RegisterRow& r) { return r.tid == "C300"; });
    EXPECT_EQ(c300 != rows.end(), activity);
    if (c300 != rows.end()) {
      EXPECT_EQ(Cents(c300->payments), 1000);
      EXPECT_EQ(Cents(c300->charges), 1000);
      EXPECT_EQ(Cents(c300->billed), 0);
    }
    for (const RegisterRow& r : rows) EXPECT_NE(r.tid, "D400");
    ExpectIdentities(h, "JUNE26", std::vector<double>(23, 0), previous);
  }
}

TEST(BillingDates, RefusedQuestionedAndAccepted) {
  BillingHistory hist;
  HistoryEntry e;
  e.date = "260601";
  e.name = "JUNE1";
  hist.entries.push_back(e);
  struct Case {
    std::string date;
    DateCheck expected;
  };
  const Case cases[] = {{"260601", DateCheck::kNotLater},
                        {"260531", DateCheck::kNotLater},
                        {"260620", DateCheck::kSoon},
                        {"260621", DateCheck::kOk}};
  for (const Case& c : cases) EXPECT_EQ(CheckBillingDate(hist, c.date).check, c.expected) << c.date;
  EXPECT_EQ(BillAgainQuestion(CheckBillingDate(hist, "260610"), 'A'),
            "Last Billing Was 06/01/26. Bill Again (Y or N): ");
  EXPECT_EQ(CheckBillingDate(BillingHistory{}, "260101").check, DateCheck::kOk);

  // A voided billing no longer counts.
  HistoryEntry v = e;
  v.kind = HistoryKind::kVoided;
  hist.entries.push_back(v);
  EXPECT_EQ(CheckBillingDate(hist, "260601").check, DateCheck::kOk);
  EXPECT_FALSE(hist.BilledInMonth("260615"));

  // The run itself refuses a date not later than the last billing.
  BillingHarness h;
  h.WriteHistory({"260610"});
  BillingPlanResult p = PlanBilling(h.fs, kPrefix, h.Request("260610"));
  EXPECT_FALSE(p.ok);
  EXPECT_NE(p.error.find("06/10/26"), std::string::npos) << p.error;
}

TEST(BillingHistoryFile, LinesRoundTripInTheirColumns) {
  HistoryEntry e;
  e.kind = HistoryKind::kVoided;
  e.date = "260616";
  e.name = "JUNE26";
  e.firstStatement = 101;
  e.lastStatement = 103;
  e.statements = 3;
  e.previous = 155;
  e.payments = 40;
  e.charges = 170.75;
  e.billed = -285.75;
  e.written = "260617";
  std::string line = FormatHistoryLine(e);
  EXPECT_EQ(line.substr(0, 22), "VOIDED 260616 JUNE26  ");
  EXPECT_EQ(line.substr(23, 13), "   101    103");
  EXPECT_EQ(line.substr(82, 12), "     -285.75");
  EXPECT_EQ(line.substr(95), "260617");
  std::optional<HistoryEntry> back = ParseHistoryLine(line);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->kind, e.kind);
  EXPECT_EQ(back->name, e.name);
  EXPECT_EQ(back->lastStatement, 103);
  EXPECT_EQ(back->charges, 170.75);
  EXPECT_FALSE(ParseHistoryLine("NOTES about the billing"));
}

TEST(BillingName, CleanedAndRefusedWhenItsFilesExist) {
  BillingHarness h;
  BillingName n = CheckBillingName(h.fs, kPrefix, "  june 26.reg");
  EXPECT_EQ(n.check, NameCheck::kOk);
  EXPECT_EQ(n.name, "JUNE26");
  EXPECT_EQ(CheckBillingName(h.fs, kPrefix, "   ").check, NameCheck::kEmpty);
  EXPECT_EQ(CheckBillingName(h.fs, kPrefix, "NINECHARS").check, NameCheck::kTooLong);
  EXPECT_EQ(CheckBillingName(h.fs, kPrefix, "A\\B").check, NameCheck::kUnsafe);
  // The run checks the name again.
  EXPECT_FALSE(PlanBilling(h.fs, kPrefix, h.Request("260616", "..\\X")).ok);
  for (std::string ext : {"REG", "BSM", "STM", "PST"}) {
    BillingHarness g;
    g.Write("MAY26." + ext, "x");
    EXPECT_FALSE(PlanBilling(g.fs, kPrefix, g.Request("260616", "MAY26")).ok) << ext;
    BillingName m = CheckBillingName(g.fs, kPrefix, "may26");
    EXPECT_EQ(m.check, NameCheck::kExists) << ext;
    EXPECT_EQ(m.existing, "DATA\\MAY26." + ext);
    EXPECT_NE(NameProblem(m).find("MAY26." + ext), std::string::npos);
  }
}

// The run's charges go into the period file, which takes 32 767 records:
// here six charges (RENT, STORAGE, WATER, SEWER and the late charges of
// A100 and E500) after deleted records; one record more than fits refuses
// the billing before anything is written.
TEST(BillingRun, ThePeriodFileTakesTheChargesUpTo32767Records) {
  struct Case {
    int records;
    bool accepted;
  };
  const Case cases[] = {{32761, true}, {32762, false}, {32766, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    BillingHarness h;
    std::string cats = h.File("TRANS.CAT");
    cats += EncodeTransCat(BillingHarness::Auto("WATER", 7, "N", "12", "A100", 0));
    cats += EncodeTransCat(BillingHarness::Auto("SEWER", 3, "N", "13", "E500", 0));
    h.Write("TRANS.CAT", cats);
    TransactionRecord t = Txn(1, "A100", 1, 0, 9, 1, 1, "OLD", "110");
    std::string one = EncodeTransaction(t);
    std::string bytes;
    bytes.reserve(static_cast<size_t>(c.records) * 117);
    for (int i = 0; i < c.records; ++i) bytes += one;
    h.Write("FULL.TRN", bytes);
    const auto before = h.Tree();
    BillingPlanResult p = PlanBilling(h.fs, kPrefix, h.Request("260616", "FULL", "FULL.TRN"));
    if (!c.accepted) {
      EXPECT_FALSE(p.ok);
      EXPECT_EQ(p.refusal, BillingRefusal::kTooManyRecords);
      EXPECT_NE(p.error.find("32767"), std::string::npos);
      EXPECT_EQ(h.Tree(), before);
      continue;
    }
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.plan.autoCharges.size() + p.plan.lateCharges.size(), 6u);
    ASSERT_TRUE(RunBilling(h.fs, p.plan).ok);
    std::vector<RawTransaction> period = h.Transactions("FULL.TRN");
    ASSERT_EQ(period.size(), 32767u);
    for (size_t k = 32761; k < period.size(); ++k) {
      EXPECT_EQ(period[k].transId, static_cast<int>(k) + 1);
      EXPECT_EQ(std::string() + period[k].posted + period[k].billed + period[k].deleted, "001");
    }
  }
}

// The statements are numbered on from RELK.SYS's last statement number, a
// whole number of at most six digits. One that the run would take past
// 999999, or that is not such a number (a damaged or hand-edited system
// file), refuses the billing before anything is written.
TEST(BillingPlan, StatementNumbersOutsideSixDigitsRefuseTheBilling) {
  for (double last : {999998.0, -5.0, 12.5, 1e12, std::nan("")}) {
    SCOPED_TRACE(last);
    BillingHarness h;
    h.WriteSystem(last);
    const auto before = h.Tree();
    BillingPlanResult p = PlanBilling(h.fs, kPrefix, h.Request("260616", "JUN26", "JUN26.TRN"));
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.refusal, BillingRefusal::kStatementNumbers);
    EXPECT_NE(p.error.find("999999"), std::string::npos) << p.error;
    EXPECT_EQ(h.Tree(), before);
  }
  BillingHarness h;
  h.WriteSystem(999000);
  BillingPlanResult p = PlanBilling(h.fs, kPrefix, h.Request("260616", "JUN26", "JUN26.TRN"));
  EXPECT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.plan.firstStatement, 999001);
}

TEST(BillingPlan, LogEntriesThatCannotBeMarkedOrStatedAreListed) {
  BillingHarness h;
  h.WritePeriod();
  // MAY.TRN is gone; a posted transaction of a customer since removed.
  std::filesystem::remove(h.dir.Path() / "DATA" / "MAY.TRN");
  TransactionRecord gone = Txn(2, "X900", 5, 0, 9, 1, 1, "SERVICE", "011");
  std::string june = h.File("JUNE.TRN") + EncodeTransaction(gone);
  h.Write("JUNE.TRN", june);
  h.Write("POSTING.LOG",
          h.File("POSTING.LOG") + EncodePostingLogEntry({"JUNE.TRN", 4, EncodeTransaction(gone)}));
  BillingPlan plan = Plan(h, h.Request("260616"));
  EXPECT_EQ(plan.unmarked, std::vector<std::string>{"MAY.TRN #1"});
  EXPECT_EQ(plan.noCustomer, std::vector<std::string>{"JUNE.TRN #4 X900"});
  ASSERT_TRUE(RunBilling(h.fs, plan).ok);
  EXPECT_FALSE(h.Has("MAY.TRN"));
  EXPECT_EQ(h.Transactions("JUNE.TRN")[3].billed, '0');
}

// A damaged log naming a file outside the data folder refuses the billing
// before anything is read or written there.
TEST(BillingPlan, ALogNamingAFileOutsideTheDataFolderRefusesTheBilling) {
  for (const char* name :
       {"..\\OUT.TRN", "../OUT.TRN", "/tmp/OUT.TRN", "C:OUT.TRN", "SUB\\X.TRN"}) {
    SCOPED_TRACE(name);
    BillingHarness h;
    h.WritePeriod();
    TransactionRecord t = Txn(1, "A100", 5, 0, 9, 1, 1, "SERVICE", "011");
    h.dir.Write("OUT.TRN", EncodeTransaction(t));
    h.Write("POSTING.LOG",
            h.File("POSTING.LOG") + EncodePostingLogEntry({name, 1, EncodeTransaction(t)}));
    BillingPlanResult p = PlanBilling(h.fs, kPrefix, h.Request("260616"));
    EXPECT_FALSE(p.ok);
    EXPECT_NE(p.error.find("POSTING.LOG names a file outside the data folder"), std::string::npos)
        << p.error;
    EXPECT_EQ(h.dir.Read("OUT.TRN"), EncodeTransaction(t));
  }
}

TEST(BillingPlan, AnAmountTooLargeForTheRegisterRefusesTheBilling) {
  BillingHarness h;
  std::string bytes = h.File("CUSTOMER.MAS");
  CustomerRecord c = DecodeCustomer(bytes.substr(0, 302));
  c.BALANCE = 12345678.9;
  bytes.replace(0, 302, EncodeCustomer(c));
  h.Write("CUSTOMER.MAS", bytes);
  BillingPlanResult p = PlanBilling(h.fs, kPrefix, h.Request("260616"));
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.refusal, BillingRefusal::kAmountTooLarge);
  EXPECT_NE(p.error.find("A100"), std::string::npos) << p.error;
}

TEST(BillingRun, KeptFilesAreThePreviousVersions) {
  BillingHarness h;
  h.WritePeriod();
  const auto before = h.Tree();
  Bill(h, h.Request("260616"));
  for (std::string name : {"CUSTOMER.MAS", "TRANS.CAT", "SUMMARY.CAT", "POSTING.LOG", "JUNE.TRN"})
    EXPECT_EQ(h.File("JUNE26.BAK/" + name), before.at("DATA/" + name)) << name;
  EXPECT_EQ(h.File("JUNE26.BAK/RELK.SYS"), before.at("RELK.SYS"));
  EXPECT_FALSE(h.Has("JUNE26.BAK/MAY.TRN") && h.File("MAY.TRN") == before.at("DATA/MAY.TRN"));
  std::optional<std::vector<KeptFile>> list = ParseKeptList(h.File("JUNE26.BAK/KEPT.LST"));
  ASSERT_TRUE(list);
  std::set<std::string> made;
  for (const KeptFile& f : *list)
    if (!f.existed) made.insert(f.bareName);
  EXPECT_EQ(made, (std::set<std::string>{"RELK.SUM", "JUNE26.REG", "JUNE26.BSM", "JUNE26.STM",
                                         "JUNE26.PST"}));
}

// A failed call or a kill at every host step of the billing commit leaves
// every file as before or every file as after (once the next program has
// finished or rolled back the commit).
TEST(BillingRun, AllOldOrAllNewAtEveryStep) {
  std::map<std::string, std::string> oldTree, newTree;
  int steps = 0;
  {
    BillingHarness h;
    h.WritePeriod();
    oldTree = h.Tree();
    test::FaultyFileSystem counting(h.dir.Path(), 0, Fault::kNone);
    BillingPlanResult p = PlanBilling(counting, kPrefix, h.Request("260616"));
    ASSERT_TRUE(p.ok);
    ASSERT_TRUE(RunBilling(counting, p.plan).ok);
    steps = counting.Steps();
    newTree = h.Tree();
  }
  ASSERT_GT(steps, 10);
  for (Fault fault : {Fault::kFail, Fault::kKill, Fault::kKillHalfWritten}) {
    for (int at = 1; at <= steps; ++at) {
      BillingHarness h;
      h.WritePeriod();
      test::FaultyFileSystem faulty(h.dir.Path(), at, fault);
      BillingPlanResult p = PlanBilling(faulty, kPrefix, h.Request("260616"));
      if (!p.ok) continue;  // the plan read through a failed step
      try {
        (void)RunBilling(faulty, p.plan);
      } catch (const Killed&) {
      }
      RecoveryResult rec = RecoverInterruptedCommit(h.fs, h.dir.Path() / "DATA");
      ASSERT_NE(rec.outcome, RecoveryOutcome::kFailed) << rec.error;
      auto tree = h.Tree();
      // An empty keep folder may stay behind after a kill; it holds no file.
      EXPECT_TRUE(tree == oldTree || tree == newTree)
          << "fault " << static_cast<int>(fault) << " at step " << at;
    }
  }
}

}  // namespace
}  // namespace relk::test
