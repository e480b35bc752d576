// Damaged amounts (not a number, an infinity, or beyond any field) in a
// transaction, a customer, a category, the summary table, the posting log,
// RELK.SUM and RELK.SYS: a transaction that holds one is refused by the
// posting, and a posting, reversal, billing or close of the year that would
// add one, or add to one, is refused before anything is written, naming the
// record. A billing with nobody to bill is refused the same way.
#include "receivables/damaged_amounts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "common/billing_files.h"
#include "common/system_file.h"
#include "receivables/billing.h"
#include "receivables/posting.h"
#include "receivables/posting_log.h"
#include "receivables/reversal.h"
#include "receivables/year_end.h"
#include "tests/receivables/billing_fixture.h"
#include "tests/receivables/model_fixture.h"
#include "tests/support/installation_files.h"

namespace relk::test {
namespace {

// A NaN compares unequal to everything, itself included, so a check for it has to go through
// isfinite or a range test. A plain comparison such as v >= 1e11 is false for a NaN and would let
// it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Record n (from 1) of a data file changed through its codec.
template <typename Record>
void Change(const ModelFolder& f, std::string_view file, size_t length, int n,
            Record (*decode)(std::string_view), std::string (*encode)(const Record&),
            const std::function<void(Record&)>& change) {
  // The whole file is read, one record is decoded, changed and encoded again, and the file is
  // written back. Record 3 starts at 2 * length. The file must already hold record n, and encode
  // must give back exactly length bytes, or the records behind it would move.
  std::string bytes = f.File(file);
  const size_t at = static_cast<size_t>(n - 1) * length;
  Record r = decode(std::string_view(bytes).substr(at, length));
  change(r);
  bytes.replace(at, length, encode(r));
  f.Write(file, bytes);
}
void ChangeCustomer(const ModelFolder& f, int n, const std::function<void(CustomerRecord&)>& c) {
  Change<CustomerRecord>(f, "CUSTOMER.MAS", kCustomerRecordLength, n, DecodeCustomer,
                         EncodeCustomer, c);
}
void ChangeCategory(const ModelFolder& f, int n, const std::function<void(TransCatRecord&)>& c) {
  Change<TransCatRecord>(f, "TRANS.CAT", kTransCatRecordLength, n, DecodeTransCat, EncodeTransCat,
                         c);
}
void ChangeSummary(const ModelFolder& f, int n, double amount) {
  // The record type is spelled out because a lambda cannot be deduced as a std::function of an
  // unknown Record. With the type named, the lambda converts as an ordinary argument.
  Change<SummaryCatRecord>(f, "SUMMARY.CAT", kSummaryRecordLength, n, DecodeSummaryCat,
                           EncodeSummaryCat,
                           [amount](SummaryCatRecord& s) { s.SUMAMOUNT = amount; });
}

// The bound is exclusive on both sides: 99999999999 passes, while 1e11 and -1e11 fail. NaN and the
// infinities already fail at isfinite.
bool Sound(double v) {
  return std::isfinite(v) && std::fabs(v) < 1e11;
}

// Every amount of the customers, categories, summary table, posting log and
// RELK.SUM (when there) is a number within the fields.
void ExpectNoDamage(const ModelFolder& f) {
  // Each loop takes whole records only, so a tail shorter than a record is left unread. The checks
  // are EXPECTs, so one bad amount does not hide the next, and the record is named beside the
  // value.
  const std::string c = f.File("CUSTOMER.MAS");
  for (size_t o = 0; o + kCustomerRecordLength <= c.size(); o += kCustomerRecordLength) {
    const CustomerRecord r = DecodeCustomer(std::string_view(c).substr(o, kCustomerRecordLength));
    for (double v : {r.CHARGES, r.BALANCE, r.PASTDUE, r.YTD, r.LASTAMT, r.PAYMENTS})
      EXPECT_TRUE(Sound(v)) << r.TID << " " << v;
  }
  const std::string t = f.File("TRANS.CAT");
  for (size_t o = 0; o + kTransCatRecordLength <= t.size(); o += kTransCatRecordLength) {
    const RawCategory cat = ReadCategoryBytes(std::string_view(t).substr(o));
    // The cast keeps the braced list of one type, which the range for needs to deduce it. Widening
    // to double changes neither a NaN nor an infinity.
    for (double v : {static_cast<double>(cat.used), cat.total, cat.quantity})
      EXPECT_TRUE(Sound(v)) << o / kTransCatRecordLength + 1 << " " << v;
  }
  const std::string s = f.File("SUMMARY.CAT");
  // The table is 23 records of 29 bytes with the amount at byte 20 of each, so record 9 (i = 8)
  // has its amount at 29 * 8 + 20 = 252. The failure text counts from 1, as the error messages do.
  for (size_t i = 0; i < 23; ++i) EXPECT_TRUE(Sound(RawDouble(s, 29 * i + 20))) << i + 1;
  if (f.Has("POSTING.LOG")) {
    const std::string log = f.File("POSTING.LOG");
    // An entry is 14 bytes that name its origin and then the 117 bytes of the transaction, 131 in
    // all. The second entry starts at 131 and its transaction at 145.
    for (size_t o = 0; o + 131 <= log.size(); o += 131) {
      const RawTransaction r = ReadTransactionBytes(std::string_view(log).substr(o + 14, 117));
      for (double v : {r.total, r.tax, r.quantity}) EXPECT_TRUE(Sound(v)) << o / 131 + 1;
    }
  }
  if (f.Has("RELK.SUM")) {
    for (double v : ReadSummaryRecord(f.File("RELK.SUM"))) EXPECT_TRUE(Sound(v));
  }
}

// ---- A transaction with a damaged amount ------------------------------------------

struct TransactionCase {
  const char* name;
  // A pointer to the member lets one table damage a different amount in each row. In bad.*c.field
  // the dot binds first, so it reads as bad.*(c.field).
  double TransactionRecord::*field;
  double value;
  // False marks the control row, which shows that the widest figure allowed is still taken. The
  // reversal and billing tests skip it, since they look at refusals only.
  bool damaged;
};
// The last row and the -1e11 row sit on either side of the limit: 99999999999 is one below 1e11
// and is accepted, while a magnitude of exactly 1e11 is refused.
const TransactionCase kTransactionCases[] = {
    {"total NaN", &TransactionRecord::TOTAL, kNaN, true},
    {"total infinite", &TransactionRecord::TOTAL, kInf, true},
    {"total minus infinite", &TransactionRecord::TOTAL, -kInf, true},
    {"total 1e300", &TransactionRecord::TOTAL, 1e300, true},
    {"total -1e11", &TransactionRecord::TOTAL, -1e11, true},
    {"tax NaN", &TransactionRecord::SALESTAX, kNaN, true},
    {"tax 1e300", &TransactionRecord::SALESTAX, 1e300, true},
    {"quantity NaN", &TransactionRecord::QUANTITY, kNaN, true},
    {"quantity infinite", &TransactionRecord::QUANTITY, kInf, true},
    {"total the widest figure", &TransactionRecord::TOTAL, 99999999999, false},
};

TEST(DamagedAmounts, APostingRefusesTheTransactionAndPostsTheRest) {
  for (const TransactionCase& c : kTransactionCases) {
    [&] {  // an ASSERT ends this row only
      SCOPED_TRACE(c.name);
      ModelHarness h;
      // The record is sound before the change (total 10, tax 0), so the one field set on the next
      // line is the only reason it can be refused.
      TransactionRecord bad = Txn(2, "B200", 10, 0, 9, 1);
      bad.*c.field = c.value;
      h.Write("JAN.TRN", Bytes({Txn(1, "A100", 45, 2.81, 9, 1), bad}));
      PlanResult p = PlanPosting(h.fs, kPrefix, h.Name("JAN.TRN"));
      ASSERT_TRUE(p.ok) << p.error;
      // The size is asserted, not just expected, because items[1] below would read past the end of
      // a shorter plan.
      ASSERT_EQ(p.plan.items.size(), 2u);
      const PlanItem& item = p.plan.items[1];
      EXPECT_EQ(RefusalText(item.refusal), c.damaged ? "Amount Is Damaged" : "");
      EXPECT_EQ(item.post, !c.damaged);
      // The totals of the unposted count it without its amount.
      EXPECT_EQ(p.plan.unposted.count, 2);
      if (c.damaged) {
        // This is record 1 alone, 45 + 2.81. A damaged tax or quantity drops the whole record as
        // well: its sound total of 10 would otherwise make this 57.81, and a NaN would turn the
        // whole sum into a NaN.
        EXPECT_EQ(p.plan.unposted.charges, 47.81);
      }
      PostingResult r = RunPosting(h.fs, p.plan, 'A');
      ASSERT_TRUE(r.ok) << r.error;
      // One refused transaction does not stop the run: the good record beside it is posted and the
      // result is still ok.
      EXPECT_EQ(r.posted, c.damaged ? 1 : 2);
      // The control row was posted, so its flag is no longer '1'. Its total plus 1 or more reaches
      // 1e11, which Sound rejects, so the checks below fit only the refused rows.
      if (!c.damaged) return;
      EXPECT_EQ(h.Transactions("JAN.TRN")[1].posted, '1');
      ExpectNoDamage(h);
    }();
  }
}

TEST(DamagedAmounts, AReversalOfADamagedTransactionIsRefused) {
  for (const TransactionCase& c : kTransactionCases) {
    if (!c.damaged) continue;
    SCOPED_TRACE(c.name);
    ModelHarness h;
    // The flags "011" mark the record as already posted. An unposted record could be refused for
    // that reason instead, and the test would not reach the damaged amount.
    TransactionRecord bad = Txn(1, "A100", 10, 0, 9, 1, 1, "ITEM", "011");
    bad.*c.field = c.value;
    h.Write("JAN.TRN", Bytes({bad}));
    // The snapshot is compared after the call. Equality shows that no file was written, added or
    // removed, which the returned status alone could not.
    const auto before = InstallationFiles(h.dir);
    ReversalResult r = ReverseTransaction(h.fs, kPrefix, h.Name("JAN.TRN"), 1, "891231", 'A');
    // Damage in the transaction itself gives kRefused and the text "Cannot reverse". Damage in a
    // record the reversal would add to gives kFailed and another text, as the ledger test below
    // expects.
    EXPECT_EQ(r.status, ReversalStatus::kRefused);
    EXPECT_EQ(ReversalProblem(r), "Cannot reverse: Amount Is Damaged");
    EXPECT_EQ(InstallationFiles(h.dir), before);
  }
}

// ---- A damaged record a posting or reversal adds to --------------------------------

struct LedgerCase {
  const char* name;
  std::function<void(const ModelHarness&)> plant;
  // The posting gives this text as it stands, and the reversal gives it after "The reversal was
  // not made: ", so one string serves both checks.
  std::string message;
};

// One damaged folder serves both operations in turn. That works only because the refused posting
// leaves the folder as it was, which is checked before the reversal starts.
TEST(DamagedAmounts, APostingOrReversalThatWouldAddToADamagedRecordIsRefused) {
  const LedgerCase cases[] = {
      {"customer balance NaN",
       [](const ModelHarness& h) {
         ChangeCustomer(h, 1, [](CustomerRecord& c) { c.BALANCE = kNaN; });
       },
       "CUSTOMER.MAS record 1 (A100) holds a damaged amount"},
      {"customer past due infinite",
       [](const ModelHarness& h) {
         ChangeCustomer(h, 1, [](CustomerRecord& c) { c.PASTDUE = kInf; });
       },
       "CUSTOMER.MAS record 1 (A100) holds a damaged amount"},
      {"customer charges 1e300",
       [](const ModelHarness& h) {
         ChangeCustomer(h, 1, [](CustomerRecord& c) { c.CHARGES = 1e300; });
       },
       "CUSTOMER.MAS record 1 (A100) holds a damaged amount"},
      {"customer payments NaN",
       [](const ModelHarness& h) {
         ChangeCustomer(h, 1, [](CustomerRecord& c) { c.PAYMENTS = kNaN; });
       },
       "CUSTOMER.MAS record 1 (A100) holds a damaged amount"},
      {"customer YTD NaN",
       [](const ModelHarness& h) { ChangeCustomer(h, 1, [](CustomerRecord& c) { c.YTD = kNaN; }); },
       "CUSTOMER.MAS record 1 (A100) holds a damaged amount"},
      {"category total NaN",
       [](const ModelHarness& h) {
         ChangeCategory(h, 1, [](TransCatRecord& c) { c.TOTAL = kNaN; });
       },
       "TRANS.CAT record 1 (SERVICE CALL) holds a damaged amount"},
      {"category quantity 1e300",
       [](const ModelHarness& h) {
         ChangeCategory(h, 1, [](TransCatRecord& c) { c.QUANTITY = 1e300; });
       },
       "TRANS.CAT record 1 (SERVICE CALL) holds a damaged amount"},
      {"category used infinite",
       [](const ModelHarness& h) {
         ChangeCategory(h, 1,
                        [](TransCatRecord& c) { c.USED = std::numeric_limits<float>::infinity(); });
       },
       "TRANS.CAT record 1 (SERVICE CALL) holds a damaged amount"},
      {"summary of the charge NaN", [](const ModelHarness& h) { ChangeSummary(h, 9, kNaN); },
       "SUMMARY.CAT record 9 (SERVICE) holds a damaged amount"},
      {"summary of the tax infinite", [](const ModelHarness& h) { ChangeSummary(h, 21, kInf); },
       "SUMMARY.CAT record 21 holds a damaged amount"},
      {"taxable sales NaN", [](const ModelHarness& h) { ChangeSummary(h, 2, kNaN); },
       "SUMMARY.CAT record 2 (TAXABLE SALES) holds a damaged amount"},
  };
  for (const LedgerCase& c : cases) {
    [&] {  // an ASSERT ends this row only
      SCOPED_TRACE(c.name);
      ModelHarness h;
      // A charge to post, and a posted one to reverse, both into category 1
      // (summary 9, taxed).
      h.Write("JAN.TRN", Bytes({Txn(1, "A100", 45, 2.81, 9, 1),
                                Txn(2, "A100", 90, 5.63, 9, 1, 2, "ITEM", "011")}));
      // The damage goes in before the snapshot is taken. Planted after it, the damage itself would
      // show up as a change in the comparisons below.
      c.plant(h);
      const auto before = InstallationFiles(h.dir);
      PlanResult p = PlanPosting(h.fs, kPrefix, h.Name("JAN.TRN"));
      // Planning succeeds here although a ledger record is damaged; the refusal comes from
      // RunPosting. A billing differs: its damage is already reported by PlanBilling.
      ASSERT_TRUE(p.ok) << p.error;
      // The one charge of 45 with tax 2.81 touches the customer, category 1 and three summary
      // records: 9 for the charge, 21 for the tax and 2 for the taxable sales. That is why damage
      // in any one of them must stop it.
      PostingResult posted = RunPosting(h.fs, p.plan, 'A');
      EXPECT_FALSE(posted.ok);
      EXPECT_EQ(posted.error, c.message);
      EXPECT_EQ(InstallationFiles(h.dir), before);
      // Record 2 is the one marked as posted. Record 1 is still unposted after the failed run and
      // could not serve for a reversal.
      ReversalResult reversed =
          ReverseTransaction(h.fs, kPrefix, h.Name("JAN.TRN"), 2, "891231", 'A');
      EXPECT_EQ(reversed.status, ReversalStatus::kFailed);
      EXPECT_EQ(ReversalProblem(reversed), "The reversal was not made: " + c.message);
      EXPECT_EQ(InstallationFiles(h.dir), before);
    }();
  }
}

// ---- The billing ------------------------------------------------------------------

struct BillingCase {
  const char* name;
  std::function<void(BillingHarness&)> plant;
  std::string message;
};

// RELK.SYS must already be there, since the change starts from its decoded contents and leaves the
// other settings alone. It is reached through h.dir, while CUSTOMER.MAS lies in the DATA folder
// below that.
void PutSystem(BillingHarness& h, const std::function<void(SystemRecord&)>& change) {
  SystemRecord r = DecodeSystemRecord(h.dir.Read("RELK.SYS"));
  change(r);
  h.dir.Write("RELK.SYS", EncodeSystemRecord(r));
}

// The log must already hold entry n. Its file name and record number are kept, so the expected
// message can still name the origin, as in MAY.TRN #1 for entry 1.
void PutLogAmount(BillingHarness& h, int n, double TransactionRecord::*field, double v) {
  std::string log = h.File("POSTING.LOG");
  const size_t at = static_cast<size_t>(n - 1) * kPostingLogRecordLength;
  PostingLogEntry e = DecodePostingLogEntry(std::string_view(log).substr(at));
  TransactionRecord t = e.Transaction();
  t.*field = v;
  // The entry holds the transaction in encoded form and t is a separate decoded record, so the
  // change reaches the log only once t is encoded back into the entry.
  e.transaction = EncodeTransaction(t);
  log.replace(at, kPostingLogRecordLength, EncodePostingLogEntry(e));
  h.Write("POSTING.LOG", log);
}

TEST(DamagedAmounts, ABillingThatWouldAddADamagedAmountIsRefusedNamingTheRecord) {
  const BillingCase cases[] = {
      // Every customer goes into the statements, the register and the ageing.
      {"balance NaN",
       [](BillingHarness& h) { ChangeCustomer(h, 1, [](CustomerRecord& c) { c.BALANCE = kNaN; }); },
       "CUSTOMER.MAS record 1 (A100) holds a damaged amount"},
      {"charges 1e300 of a customer the billing posts nothing to",
       [](BillingHarness& h) {
         ChangeCustomer(h, 3, [](CustomerRecord& c) { c.CHARGES = 1e300; });
       },
       "CUSTOMER.MAS record 3 (C300) holds a damaged amount"},
      {"past due infinite",
       [](BillingHarness& h) {
         ChangeCustomer(h, 5, [](CustomerRecord& c) { c.PASTDUE = -kInf; });
       },
       "CUSTOMER.MAS record 5 (E500) holds a damaged amount"},
      {"payments NaN",
       [](BillingHarness& h) {
         ChangeCustomer(h, 2, [](CustomerRecord& c) { c.PAYMENTS = kNaN; });
       },
       "CUSTOMER.MAS record 2 (B200) holds a damaged amount"},
      {"YTD of a customer charged",
       [](BillingHarness& h) { ChangeCustomer(h, 1, [](CustomerRecord& c) { c.YTD = kNaN; }); },
       "CUSTOMER.MAS record 1 (A100) holds a damaged amount"},
      {"late charge rate NaN",
       [](BillingHarness& h) { ChangeCustomer(h, 5, [](CustomerRecord& c) { c.LATECHG = kNaN; }); },
       "CUSTOMER.MAS record 5 (E500) holds a damaged amount"},
      {"late charge rate 1e300",
       [](BillingHarness& h) {
         ChangeCustomer(h, 5, [](CustomerRecord& c) { c.LATECHG = 1e300; });
       },
       "CUSTOMER.MAS record 5 (E500) holds a damaged amount"},
      // The log goes into the statements, NAME.BSM and RELK.SUM.
      {"log total NaN",
       [](BillingHarness& h) { PutLogAmount(h, 1, &TransactionRecord::TOTAL, kNaN); },
       "POSTING.LOG record 1 (MAY.TRN #1 A100) holds a damaged amount"},
      {"log tax infinite",
       [](BillingHarness& h) { PutLogAmount(h, 2, &TransactionRecord::SALESTAX, kInf); },
       "POSTING.LOG record 2 (JUNE.TRN #1 B200) holds a damaged amount"},
      {"log quantity 1e300",
       [](BillingHarness& h) { PutLogAmount(h, 2, &TransactionRecord::QUANTITY, 1e300); },
       "POSTING.LOG record 2 (JUNE.TRN #1 B200) holds a damaged amount"},
      // The period's service call posts into category 1, summary 9.
      {"total of the category posted into",
       [](BillingHarness& h) { ChangeCategory(h, 1, [](TransCatRecord& c) { c.TOTAL = kNaN; }); },
       "TRANS.CAT record 1 (SERVICE) holds a damaged amount"},
      {"summary posted into", [](BillingHarness& h) { ChangeSummary(h, 9, kInf); },
       "SUMMARY.CAT record 9 holds a damaged amount"},
      // The automatic charges: RENT (category 3, summary 10) to A100 and
      // STORAGE (category 4, taxed) to E500.
      {"factor NaN",
       [](BillingHarness& h) { ChangeCategory(h, 3, [](TransCatRecord& c) { c.FACTOR = kNaN; }); },
       "TRANS.CAT record 3 (RENT) holds a damaged amount"},
      {"factor 1e300",
       [](BillingHarness& h) { ChangeCategory(h, 3, [](TransCatRecord& c) { c.FACTOR = 1e300; }); },
       "TRANS.CAT record 3 (RENT) holds a damaged amount"},
      {"total of an automatic category",
       [](BillingHarness& h) { ChangeCategory(h, 3, [](TransCatRecord& c) { c.TOTAL = -kInf; }); },
       "TRANS.CAT record 3 (RENT) holds a damaged amount"},
      {"summary of an automatic charge", [](BillingHarness& h) { ChangeSummary(h, 10, kNaN); },
       "SUMMARY.CAT record 10 holds a damaged amount"},
      {"tax rate NaN",
       [](BillingHarness& h) { PutSystem(h, [](SystemRecord& r) { r.TAXRATE = kNaN; }); },
       "RELK.SYS holds a damaged sales tax rate"},
      // RELK.SUM has the billing's summary added.
      {"year to date NaN",
       [](BillingHarness& h) {
         BillingSummaryRecord r;
         // The array counts from 0 and the message from 1, so index 8 is reported as summary
         // category 9.
         r.totals[8] = kNaN;
         h.Write("RELK.SUM", EncodeBillingSummary(r));
       },
       "RELK.SUM record 1 (summary category 9) holds a damaged amount"},
  };
  for (const BillingCase& c : cases) {
    SCOPED_TRACE(c.name);
    BillingHarness h;
    // The period is written before the damage is planted, because PutLogAmount changes entries of
    // a posting log that must exist by then.
    h.WritePeriod();
    c.plant(h);
    const auto before = h.Tree();
    // The plan alone has to refuse. RunBilling is not called in this test, so the unchanged tree
    // below speaks for the planning step.
    BillingPlanResult p = PlanBilling(h.fs, kPrefix, h.Request("260616"));
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.refusal, BillingRefusal::kDamagedAmount);
    EXPECT_EQ(p.error, c.message);
    EXPECT_EQ(h.Tree(), before);
  }
}

TEST(DamagedAmounts, APeriodTransactionWithADamagedAmountIsLeftUnpostedByTheBilling) {
  for (const TransactionCase& c : kTransactionCases) {
    [&] {  // an ASSERT ends this row only
      if (!c.damaged) return;
      SCOPED_TRACE(c.name);
      BillingHarness h;
      h.WritePeriod();
      std::string june = h.File("JUNE.TRN");
      // A transaction is 117 bytes, so offset 117 is record 2 of JUNE.TRN. The encoded record goes
      // back over the same 117 bytes and record 1 keeps its place.
      TransactionRecord t = DecodeTransaction(std::string_view(june).substr(117, 117));
      t.*c.field = c.value;
      june.replace(117, 117, EncodeTransaction(t));
      h.Write("JUNE.TRN", june);
      BillingPlanResult p = PlanBilling(h.fs, kPrefix, h.Request("260616"));
      // A damaged transaction still waiting to be posted does not stop the billing, whereas a
      // damaged entry of the posting log does: the first can be left out, the second is already
      // part of the period.
      ASSERT_TRUE(p.ok) << p.error;
      // The damaged record was the only one the billing had to post, so nothing is left to post
      // and exactly one is counted as left behind.
      EXPECT_EQ(p.plan.toPost, 0);
      EXPECT_EQ(p.plan.leftUnposted, 1);
      BillingResult r = RunBilling(h.fs, p.plan);
      ASSERT_TRUE(r.ok) << r.error;
      // '1' is the flag of an unposted transaction, so the record stays in its file and is not
      // marked as billed work.
      EXPECT_EQ(h.Transactions("JUNE.TRN")[1].posted, '1');
      ExpectNoDamage(h);
      for (double v : ReadSummaryRecord(h.File("JUNE26.BSM"))) EXPECT_TRUE(Sound(v));
      for (const char* file : {"JUNE26.STM", "JUNE26.REG"}) {
        // The search matches capitals anywhere, even inside a word. A customer name or message in
        // the fixture with INF in it, such as INFO, would fail this check without any damage.
        EXPECT_EQ(h.File(file).find("NAN"), std::string::npos) << file;
        EXPECT_EQ(h.File(file).find("INF"), std::string::npos) << file;
      }
    }();
  }
}

// ---- The close of the year ----------------------------------------------------------

TEST(DamagedAmounts, ACloseOfTheYearWithADamagedYtdIsRefused) {
  // One value for each kind of damage: not a number, infinite, and finite but too wide for the
  // field.
  for (double v : {kNaN, kInf, 1e300}) {
    SCOPED_TRACE(v);
    BillingHarness h;
    ChangeCustomer(h, 2, [v](CustomerRecord& c) { c.YTD = v; });
    const auto before = h.Tree();
    // The close has no separate planning step here, so the one call must find the damage before
    // its first write. The comparison of the trees below checks that.
    CloseResult r = CloseYear(h.fs, kPrefix, DecodeSystemRecord(h.dir.Read("RELK.SYS")),
                              {"26", true, "270105"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "CUSTOMER.MAS record 2 (B200) holds a damaged amount");
    EXPECT_EQ(h.Tree(), before);
  }
}

// ---- A billing of nobody ------------------------------------------------------------

TEST(DamagedAmounts, ABillingWithNoCustomersIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    bool present;
    // The title is set in RELK.SYS and comes back in the message as a plural in mixed case: CLIENT
    // gives "Clients".
    std::string idTitle;
    std::string message;
  };
  const Case cases[] = {
      {"missing", false, "CUSTOMER", "There Are No Customers to Bill"},
      {"empty", true, "CUSTOMER", "There Are No Customers to Bill"},
      {"empty, another ID title", true, "CLIENT", "There Are No Clients to Bill"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BillingHarness h;
    // The title is set in every row, so the expected wording does not hang on what the fixture
    // puts in RELK.SYS.
    PutSystem(h, [&c](SystemRecord& r) { r.IDTITLE = c.idTitle; });
    // An empty file and a missing one both mean no customers and must end in the same refusal; a
    // missing file is not reported as a read error.
    if (c.present)
      h.Write("CUSTOMER.MAS", "");
    else
      std::filesystem::remove(h.dir.Path() / "DATA" / "CUSTOMER.MAS");
    const auto before = h.Tree();
    BillingPlanResult p = PlanBilling(h.fs, kPrefix, h.Request("260616"));
    EXPECT_FALSE(p.ok);
    // This refusal has a code of its own, so a caller can tell an empty customer file from a
    // damaged amount without comparing texts.
    EXPECT_EQ(p.refusal, BillingRefusal::kNoCustomers);
    EXPECT_EQ(p.error, c.message);
    EXPECT_EQ(h.Tree(), before);
  }
}

}  // namespace
}  // namespace relk::test
