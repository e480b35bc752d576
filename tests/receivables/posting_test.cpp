// Posting a transaction file: what is posted, refused and questioned, and
// identities 1 to 3 recomputed from the bytes of the files afterwards.
#include "receivables/posting.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "receivables/accounting.h"
#include "receivables/posting_log.h"
#include "tests/receivables/model_fixture.h"

namespace relk::test {
namespace {

// What the files held before a posting, read from the bytes.
struct Snapshot {
  std::vector<RawCustomer> customers;
  std::vector<RawCategory> categories;
  std::vector<double> summary;
  std::string log;
  // Reads the files the moment it is made, so a "before" snapshot has to stand ahead of
  // RunPosting. POSTING.LOG may not exist before the first posting, and the log is then the empty
  // string.
  explicit Snapshot(const ModelHarness& h)
      : customers(h.Customers()),
        categories(h.Categories()),
        summary(h.SummaryAmounts()),
        log(h.dir.Has("DATA/POSTING.LOG") ? h.File("POSTING.LOG") : "") {}
};

// Checks identities 1 to 3 and the double entry for the transactions
// posted between before and now, read from the files.
void ExpectIdentities(const ModelHarness& h, const Snapshot& before,
                      const std::vector<RawTransaction>& posted) {
  // The "after" side is read here, so the call must follow the posting with no other change to the
  // files in between.
  Snapshot after(h);
  // Identity 1: each customer's owed moves by the TOTAL + SALESTAX of its
  // posted transactions.
  std::map<std::string, long long> owedChange;
  // Summed in whole cents, so that adding up thousands of amounts brings in no rounding of its
  // own. Blanks are taken out of the key on both sides, which lets a transaction for "D400" meet
  // the customer "D4 00".
  for (const RawTransaction& t : posted) owedChange[RemoveBlanks(t.tid)] += Cents(t.total + t.tax);
  ASSERT_EQ(after.customers.size(), before.customers.size());
  for (size_t i = 0; i < after.customers.size(); ++i) {
    const std::string key = RemoveBlanks(after.customers[i].tid);
    // A customer with no posted transaction gets a new entry of 0 from the map and is thereby
    // required not to have moved.
    EXPECT_EQ(Cents(after.customers[i].Owed()) - Cents(before.customers[i].Owed()), owedChange[key])
        << key;
  }
  // Identity 2: USED, TOTAL and QUANTITY of the categories.
  std::map<int, RawCategory> catChange;
  for (const RawTransaction& t : posted) {
    int c = static_cast<int>(std::lround(t.category));
    // Category 0 means the transaction has none: it changes no record of TRANS.CAT.
    if (c == 0) continue;
    RawCategory& d = catChange[c];
    d.used += 1;
    d.total += t.total;
    d.quantity += t.quantity;
  }
  ASSERT_EQ(after.categories.size(), before.categories.size());
  for (size_t i = 0; i < after.categories.size(); ++i) {
    // Category numbers count from 1 and the vector from 0. A category that no posted transaction
    // names is compared with an empty entry, so its three totals must be unchanged.
    RawCategory d = catChange[static_cast<int>(i) + 1];
    EXPECT_EQ(after.categories[i].used - before.categories[i].used, d.used) << i + 1;
    EXPECT_EQ(Cents(after.categories[i].total - before.categories[i].total), Cents(d.total))
        << i + 1;
    EXPECT_EQ(Cents(after.categories[i].quantity - before.categories[i].quantity),
              Cents(d.quantity))
        << i + 1;
  }
  // Identity 3: the summary rule, written out here; and what the
  // transaction report totals for 1, 6 and 7 to 23.
  std::array<long long, 24> rule{};
  // Index 0 stays empty so that a summary number can be used as the index.
  std::array<long long, 24> report{};
  for (const RawTransaction& t : posted) {
    // Example: total 90.00, tax 5.63, summary 9 gives 9 +9000, 21 +563, 4 -563 and 2 -9000. The
    // charge side moves by +9563 and the income side by -9563.
    int n = static_cast<int>(std::lround(t.summary));
    long long total = Cents(t.total), tax = Cents(t.tax);
    report[n] += total;
    report[21] += tax;
    rule[n] += total;
    rule[21] += tax;
    rule[4] -= tax;
    // The tax on the transaction itself, not its category, decides between taxable (2) and
    // untaxable (3). An exempt customer's 19.99 with no tax therefore goes against 3.
    if (n >= 7 && n <= 20) rule[tax != 0 ? 2 : 3] -= total;
    // Amounts entered directly on 21 or 22 have income numbers of their own, 4 and 5, in place of
    // 2 or 3.
    if (n == 21) rule[4] -= total;
    if (n == 22) rule[5] -= total;
  }
  long long income = 0, charges = 0;
  for (int i = 1; i <= 23; ++i) {
    long long added = Cents(after.summary[i - 1]) - Cents(before.summary[i - 1]);
    EXPECT_EQ(added, rule[i]) << "summary " << i;
    // The report has no figure for the income side, 2 to 5: its entries stay 0 here while the
    // posting does move those amounts, so they are checked against the rule alone.
    if (i == 1 || i >= 6) {
      EXPECT_EQ(added, report[i]) << "summary " << i;
    }
    if (i >= 2 && i <= 5) income += added;
    if (i >= 7 && i <= 22) charges += added;
  }
  // Payments and credits (1, 6 and 23) have no entry on the other side and belong to neither sum;
  // the charges 7 to 22 must cancel against 2 to 5 to the cent.
  EXPECT_EQ(income, -charges);
}

// Works on its own copy of the record. For a payment the comment carries the check number: "1001"
// here is expected later in the customer's CKNO.
TransactionRecord WithComment(TransactionRecord t, std::string comment) {
  t.COMMENT = PadTo(comment, 30);
  return t;
}

// A DEC.TRN of 19 records, grouped by position: 1 to 7 post, 8 to 14 are refused, 15 to 17 are
// questioned, 18 and 19 are left out. The tests rely on these positions, so a record put in
// between shifts their expectations.
struct PostingTest : ::testing::Test {
  ModelHarness h;
  // Stands at record 17 of DEC.TRN and, with POSTED set, in the log as record 5 of OLD.TRN. Both
  // come from this one member, so the fields compared for a copy cannot drift apart.
  TransactionRecord merged = Txn(5, "A100", 12, 0, 11, 3, 1, "MERGED");

  void SetUp() override {
    std::vector<TransactionRecord> ts = {
        Txn(1, "A100", 90, 5.63, 9, 1, 2, "SERVICE CALL"),  // taxable charge
        Txn(2, "B200", 19.99, 0, 10, 2, 19.99, "PARTS"),    // exempt customer
        Txn(3, "A100", 60, 0, 11, 3, 2, "LABOUR"),          // untaxable
        WithComment(Txn(4, "A100", -45, 0, 1, 4, 45, "PAYMENT"), "1001"),
        Txn(5, "D400", -7.5, 0, 23, 5, 7.5, "CREDIT"),     // found without its blank
        Txn(6, "C300", 8, 0, 22, 0, 1, "SERVICE CHARGE"),  // inactive, no category
        Txn(7, "A100", -4, 0, 6, 9, 4, "APPLIED"),
        Txn(8, "Z999", 10, 0, 9, 1),  // refused from here
        Txn(9, "A100", 10, 0, 9, 99),
        Txn(10, "A100", 10, 0, 12, 7),
        Txn(11, "A100", 10, 0, 7, 6),
        Txn(12, "A100", 10, 0, 0, 0),
        Txn(13, "A100", 10, 0, 24, 0),
        Txn(14, "A100", 10, 0, 3, 0),
        Txn(15, "A100", 10, 0, 12, 1),                   // questioned from here
        Txn(3, "A100", 60, 0, 11, 3, 2, "LABOUR"),       // a copy of record 3
        merged,                                          // posted before, in OLD.TRN
        Txn(18, "A100", 99, 0, 9, 1, 1, "ITEM", "011"),  // posted
        Txn(19, "A100", 99, 0, 9, 1, 1, "ITEM", "110"),  // deleted
    };
    h.Write("DEC.TRN", Bytes(ts));
    TransactionRecord old = merged;
    old.POSTED = "0";
    h.Write("POSTING.LOG", EncodePostingLogEntry({"OLD.TRN", 5, EncodeTransaction(old)}));
  }

  // Plans from the files as they are at the time of the call; a second call after a posting no
  // longer holds what was posted.
  PostingPlan Plan() {
    PlanResult r = PlanPosting(h.fs, kPrefix, ModelHarness::Name("DEC.TRN"));
    EXPECT_TRUE(r.ok) << r.error;
    return std::move(r.plan);
  }
  // Finds the newly posted records by the POSTED byte, at offset 114 of each 117: "0" now and
  // something else in the earlier bytes. Record 18, posted from the start, is left out. The file
  // must not have grown since `before` was read, or the index runs past its end.
  std::vector<RawTransaction> PostedSince(const std::string& before) {
    std::vector<RawTransaction> out;
    std::string now = h.File("DEC.TRN");
    for (size_t o = 0; o < now.size(); o += 117)
      if (now[o + 114] == '0' && before[o + 114] != '0')
        out.push_back(ReadTransactionBytes(now.substr(o, 117)));
    return out;
  }
};

TEST_F(PostingTest, PlanSortsPostedRefusedAndQuestioned) {
  PostingPlan plan = Plan();
  ASSERT_EQ(plan.items.size(), 17u);  // 18 posted and 19 deleted are left out
  const Refusal refusals[] = {
      Refusal::kNoCustomer,          Refusal::kCategoryOutOfRange, Refusal::kCategoryDeleted,
      Refusal::kCategoryPlaceholder, Refusal::kSummaryOutOfRange,  Refusal::kSummaryOutOfRange,
      Refusal::kIncomeSide,
  };
  // The item index and the record number stay one apart because the two records left out are the
  // last ones.
  for (int i = 0; i < 17; ++i) {
    const PlanItem& item = plan.items[i];
    EXPECT_EQ(item.record, i + 1);
    if (i < 7) {
      EXPECT_EQ(item.refusal, Refusal::kNone) << item.record;
      EXPECT_TRUE(item.questions.empty()) << item.record;
      EXPECT_TRUE(item.post) << item.record;
    } else if (i < 14) {
      EXPECT_EQ(item.refusal, refusals[i - 7]) << item.record;
      EXPECT_FALSE(item.post) << item.record;
      EXPECT_FALSE(RefusalText(item.refusal).empty());
    } else {
      EXPECT_EQ(item.refusal, Refusal::kNone) << item.record;
      EXPECT_FALSE(item.post) << item.record;
      // Must be an ASSERT: the checks after the loop read questions[0].
      ASSERT_EQ(item.questions.size(), 1u) << item.record;
    }
  }
  // Record 15 has summary 12 with category 1, while record 1 uses the same category with summary 9
  // and raises no question.
  EXPECT_EQ(plan.items[14].questions[0], Question::kSummaryDiffers);
  EXPECT_EQ(plan.items[15].questions[0], Question::kDuplicateInFile);
  EXPECT_EQ(plan.items[15].duplicateOf, 3);
  EXPECT_EQ(plan.items[16].questions[0], Question::kDuplicateInLog);
  EXPECT_EQ(plan.items[16].duplicateLogFile, "OLD.TRN");
  EXPECT_EQ(plan.items[16].duplicateLogRecord, 5);
  // The screen's figures: all 17 unposted, not deleted transactions.
  EXPECT_EQ(plan.unposted.count, 17);
  // The refused charges 8 to 11 (four of 10.00) and the questioned 15 to 17 count as unposted too,
  // 305.62 in all. Records 12 to 14, with summary 0, 24 and 3, are in the count of 17 but in none
  // of the amounts.
  EXPECT_EQ(Cents(plan.unposted.charges), Cents(95.63 + 19.99 + 60 + 8 + 10 * 4 + 10 + 60 + 12));
  EXPECT_EQ(Cents(plan.unposted.payments), 4500);
  // Credits are shown as positive amounts and take in both summary 23 (7.50) and summary 6 (4.00).
  EXPECT_EQ(Cents(plan.unposted.credits), 750 + 400);
  PostingTotals toPost = TotalsToPost(plan);
  EXPECT_EQ(toPost.count, 7);
  EXPECT_EQ(Cents(toPost.charges), Cents(95.63 + 19.99 + 60 + 8));
}

// A transaction is questioned as a copy only when TID, TDATE, TRANSID, TOTAL,
// SALESTAX and DESCR all equal those of an earlier unposted one of the file
// or of one in the posting log: a record that differs in any of them is
// posted without a question; one that differs elsewhere is still a copy.
TEST(PostingDuplicates, ACopyIsTheSameInTidDateTransidAmountsAndDescription) {
  const TransactionRecord original = Txn(3, "A100", 60, 3.75, 9, 1, 2, "SERVICE CALL");
  struct Case {
    const char* differs;
    void (*change)(TransactionRecord&);
    bool copy;
  };
  // Each case changes one field at most, so the outcome hangs on that field alone. For SALESTAX a
  // single cent is enough to make it a different transaction.
  const Case cases[] = {
      {"nothing", [](TransactionRecord&) {}, true},
      {"DESCR", [](TransactionRecord& t) { t.DESCR = PadTo("SERVICE CALL 2", 30); }, false},
      {"TID", [](TransactionRecord& t) { t.TID = PadTo("B200", 12); }, false},
      {"TDATE", [](TransactionRecord& t) { t.TDATE = PadTo("891216", 8); }, false},
      {"TRANSID", [](TransactionRecord& t) { t.TRANSID = 4; }, false},
      {"TOTAL", [](TransactionRecord& t) { t.TOTAL = 61; }, false},
      {"SALESTAX", [](TransactionRecord& t) { t.SALESTAX = 3.76; }, false},
      {"COMMENT", [](TransactionRecord& t) { t.COMMENT = PadTo("SECOND VISIT", 30); }, true},
      {"QUANTITY", [](TransactionRecord& t) { t.QUANTITY = 1; }, true},
  };
  for (const Case& c : cases) {
    for (bool inLog : {false, true}) {
      SCOPED_TRACE(std::string(c.differs) + (inLog ? " (log)" : " (file)"));
      ModelHarness h;
      TransactionRecord other = original;
      c.change(other);
      // In the log case the original is in the log alone and the changed record is record 1 of the
      // file; otherwise the original comes first and the changed one is record 2. The last item of
      // the plan is the one to look at either way.
      if (inLog) {
        TransactionRecord posted = original;
        // The logged record has POSTED set and the new one does not, so the "nothing" case also
        // shows that this flag plays no part in the comparison.
        posted.POSTED = "0";
        h.Write("POSTING.LOG", EncodePostingLogEntry({"OLD.TRN", 3, EncodeTransaction(posted)}));
        h.Write("DEC.TRN", Bytes({other}));
      } else {
        h.Write("DEC.TRN", Bytes({original, other}));
      }
      PlanResult r = PlanPosting(h.fs, kPrefix, ModelHarness::Name("DEC.TRN"));
      ASSERT_TRUE(r.ok) << r.error;
      const PlanItem& item = r.plan.items.back();
      ASSERT_EQ(item.record, inLog ? 1 : 2);
      // A copy is held back by default, not refused: it posts once `post` is set.
      EXPECT_EQ(item.post, !c.copy);
      if (!c.copy) {
        EXPECT_TRUE(item.questions.empty());
        continue;
      }
      ASSERT_EQ(item.questions.size(), 1u);
      EXPECT_EQ(item.questions[0], inLog ? Question::kDuplicateInLog : Question::kDuplicateInFile);
    }
  }
}

TEST_F(PostingTest, PostsAndKeepsIdentitiesOneToThree) {
  Snapshot before(h);
  const std::string file = h.File("DEC.TRN");
  PostingPlan plan = Plan();
  // Made from the plan before RunPosting, so its owed amounts are worked out and not read back
  // from the posted files.
  std::vector<JournalLine> journal = PostingJournal(plan, 'A');
  PostingResult r = RunPosting(h.fs, plan, 'A');
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.posted, 7);

  std::vector<RawTransaction> posted = PostedSince(file);
  ASSERT_EQ(posted.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(posted[i].transId, i + 1);
  ExpectIdentities(h, before, posted);

  // Only POSTED changed in the transaction file.
  std::string now = h.File("DEC.TRN");
  ASSERT_EQ(now.size(), file.size());
  // Leaves out just the POSTED byte of records 1 to 7, offsets 114 to 816 in steps of 117. In
  // record 8 and beyond that byte is compared as well, so a refused or questioned record marked as
  // posted would show up.
  for (size_t o = 0; o < now.size(); ++o)
    if (o % 117 != 114 || o / 117 >= 7) {
      EXPECT_EQ(now[o], file[o]) << o;
    }

  // The customers' amounts in detail.
  std::vector<RawCustomer> cs = h.Customers();
  // A100: 30 past due, 20 balance, 15 charges; + 95.63 + 60, payment 45, applied 4.
  EXPECT_EQ(Cents(cs[0].charges), Cents(15 + 95.63 + 60));
  EXPECT_EQ(Cents(cs[0].ytd), Cents(95.63 + 60));
  // The payment of 45 clears the 30 past due first and takes the other 15 off the balance; the 4
  // applied then comes off the balance too, leaving 20 - 15 - 4 = 1.
  EXPECT_EQ(Cents(cs[0].pastDue), 0);
  EXPECT_EQ(Cents(cs[0].balance), Cents(20 - 15 - 4));
  EXPECT_EQ(Cents(cs[0].payments), 4900);
  // Still the 45 of record 4: the applied 4 of record 7 comes later and adds to PAYMENTS, but does
  // not count as the last payment.
  EXPECT_EQ(cs[0].lastAmt, 45);
  EXPECT_EQ(cs[0].ckNo, PadTo("1001", 7));
  EXPECT_EQ(cs[0].ckDate, "12/15/89");
  EXPECT_EQ(Cents(cs[3].balance), -1750);  // D4 00: a credit balance
  EXPECT_EQ(Cents(cs[2].charges), 800);    // C300: inactive is no refusal

  // The journal showed the owed before and after of each.
  ASSERT_EQ(journal.size(), 7u);
  // Owed is past due, balance and charges together: 30 + 20 + 15 = 65. Each later line of A100
  // goes on from the one before it, so record 3 starts at 160.63 and the payment ends at 175.63.
  EXPECT_EQ(Cents(journal[0].owedBefore), 6500);
  EXPECT_EQ(Cents(journal[0].owedAfter), Cents(65 + 95.63));
  EXPECT_EQ(Cents(journal[2].owedBefore), Cents(journal[0].owedAfter));
  EXPECT_EQ(Cents(journal[3].owedAfter), Cents(65 + 95.63 + 60 - 45));
  std::vector<std::string> lines = PostingJournalLines(plan, journal, 'A', "12/24/89");
  EXPECT_EQ(lines.size(), 3u + 7u + 5u);
  for (const std::string& l : lines) EXPECT_LE(l.size(), 80u) << l;

  // The summary categories touched are "U".
  std::string status = h.SummaryStatus();
  // 2 to 5 are touched though no posted transaction names them: they are the other side of the
  // taxed charge, the untaxed ones, the tax and the service charge.
  for (int n : {1, 2, 3, 4, 5, 6, 9, 10, 11, 21, 22, 23}) EXPECT_EQ(status[n - 1], 'U') << n;
  // 7 and 12 occur in refused and questioned records alone, which must leave no mark.
  for (int n : {7, 8, 12, 20}) EXPECT_EQ(status[n - 1], 'N') << n;
}

TEST_F(PostingTest, TheLogGetsEveryPostedTransactionFieldByField) {
  const std::string oldLog = h.File("POSTING.LOG");
  PostingResult r = RunPosting(h.fs, Plan(), 'A');
  ASSERT_TRUE(r) << r.error;
  std::string log = h.File("POSTING.LOG");
  // The entry written by SetUp and seven new ones, 131 bytes each; the old one must stay first and
  // unchanged.
  ASSERT_EQ(log.size(), 131u * 8);
  EXPECT_EQ(log.substr(0, 131), oldLog);
  std::string file = h.File("DEC.TRN");
  for (int i = 0; i < 7; ++i) {
    // An entry is 12 bytes of file name, a two-byte record number and the 117 bytes of the
    // transaction: 12 + 2 + 117 = 131. The transaction is taken from the file after the posting,
    // so it carries POSTED "0".
    std::string want(131, ' ');
    PutText(want, 0, 12, "DEC.TRN");
    PutRaw(want, 12, static_cast<int16_t>(i + 1));
    want.replace(14, 117, file.substr(117 * i, 117));
    EXPECT_EQ(log.substr(131 * (i + 1), 131), want) << i + 1;
    EXPECT_EQ(log[131 * (i + 1) + 14 + 114], '0');
  }
  PostingLogRead read = ReadPostingLog(h.fs, kPrefix);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.Count(), 8);
  // Entries count from 1: entry 1 is OLD.TRN, entry 2 is record 1 of DEC.TRN and entry 3 its
  // record 2.
  EXPECT_EQ(read.Entry(3).file, "DEC.TRN");
  EXPECT_EQ(read.Entry(3).record, 2);
  EXPECT_EQ(TrimBlanks(read.Entry(3).Transaction().TID), "B200");
}

TEST_F(PostingTest, QuestionedOnesPostAfterYesAndNothingPostsTwice) {
  ASSERT_TRUE(RunPosting(h.fs, Plan(), 'A'));
  // Taken after the first posting, as are the bytes in `file`, so the identities below measure the
  // second posting by itself.
  Snapshot before(h);
  const std::string file = h.File("DEC.TRN");
  PostingPlan plan = Plan();
  ASSERT_EQ(plan.items.size(), 10u);  // 7 refused, 3 questioned
  int questioned = 0;
  for (PlanItem& item : plan.items) {
    // Setting `post` stands for the answer Y. Refused items have no questions and keep `post`
    // false.
    if (!item.questions.empty()) {
      item.post = true;
      ++questioned;
    }
  }
  ASSERT_EQ(questioned, 3);
  PostingResult r = RunPosting(h.fs, plan, 'A');
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.posted, 3);
  ExpectIdentities(h, before, PostedSince(file));
  // The record 16 copy of record 3 posted now: an earlier one was posted
  // and is in the log.
  PostingPlan again = Plan();
  EXPECT_EQ(again.items.size(), 7u);
  for (const PlanItem& item : again.items) EXPECT_NE(item.refusal, Refusal::kNone);
  // Nothing to post: nothing written.
  const std::string log = h.File("POSTING.LOG");
  // An empty posting counts as success with a count of 0, not as an error.
  PostingResult none = RunPosting(h.fs, again, 'A');
  EXPECT_TRUE(none);
  EXPECT_EQ(none.posted, 0);
  EXPECT_EQ(h.File("POSTING.LOG"), log);
}

TEST_F(PostingTest, DamagedFilesAreRefusedAndNothingIsWritten) {
  struct Case {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"CUSTOMER.MAS", std::string(302 * 2 + 100, ' ')}, {"TRANS.CAT", std::string(201 + 7, ' ')},
      {"POSTING.LOG", std::string(131 + 1, ' ')},        {"SUMMARY.CAT", std::string(29 * 22, ' ')},
      {"DEC.TRN", std::string(117 * 3 + 60, ' ')},
  };
  // Four of the files end in the middle of a record. SUMMARY.CAT has whole records but 22 in place
  // of 23, so its length has to be checked against the full table and not just for a remainder.
  for (const Case& c : cases) {
    ModelHarness fresh;
    fresh.Write("DEC.TRN", Bytes({Txn(1, "A100", 5, 0, 9, 1)}));
    // Written after the good DEC.TRN, because one of the cases replaces that very file.
    fresh.Write(c.file, c.bytes);
    PlanResult r = PlanPosting(fresh.fs, kPrefix, ModelHarness::Name("DEC.TRN"));
    EXPECT_FALSE(r.ok) << c.file;
    EXPECT_NE(r.error.find(c.file), std::string::npos) << r.error;
    EXPECT_EQ(fresh.File(c.file), c.bytes);
  }
  ModelHarness missing;
  EXPECT_FALSE(PlanPosting(missing.fs, kPrefix, ModelHarness::Name("NONE.TRN")).ok);
}

TEST_F(PostingTest, AMissingSummaryFileIsWrittenWithTheDefaultNames) {
  // Removed before the plan is made, so both planning and posting have to cope without it. The
  // amounts then start from 0, and the one payment posted leaves -45 in the first.
  std::filesystem::remove(h.dir.Path() / "DATA" / "SUMMARY.CAT");
  ASSERT_TRUE(RunPosting(h.fs, Plan(), 'A'));
  SummaryTable s = LoadSummaryTable(h.fs, ModelHarness::Name("SUMMARY.CAT"));
  EXPECT_EQ(TrimBlanks(s[0].SUMNAME), "PAYMENTS");
  EXPECT_EQ(s[0].SUMAMOUNT, -45);
  EXPECT_EQ(TrimBlanks(s[1].SUMNAME), "TAXABLE SALES");
}

// Thousands of random transactions posted in several runs: every customer,
// category and summary amount agrees to the cent with sums kept in whole
// cents.
TEST(PostingDrift, ThousandsOfRandomPostingsNeverDriftByACent) {
  ModelHarness h;
  // A fixed seed repeats the same transactions on the same library. Adding or reordering draws in
  // the loop below changes all that follow.
  std::mt19937 rng(1989);
  std::uniform_int_distribution<int> cents(1, 99999);
  const char* ids[] = {"A100", "B200", "C300", "D4 00"};
  struct Kind {
    float summary;
    float category;
    bool taxable;
    double sign;
  } kinds[] = {{9, 1, true, 1},    {10, 2, true, 1}, {11, 3, false, 1}, {1, 4, false, -1},
               {23, 5, false, -1}, {22, 8, true, 1}, {6, 9, false, -1}, {14, 0, false, 1}};
  Snapshot start(h);
  std::vector<RawTransaction> all;
  for (int run = 0; run < 3; ++run) {
    std::vector<TransactionRecord> ts;
    for (int i = 1; i <= 1500; ++i) {
      const Kind& k = kinds[rng() % 8];
      const char* id = ids[rng() % 4];
      double total = k.sign * cents(rng) / 100.0;
      // Rounded to the cent like an entered tax. On a charge of a cent or so it can round to 0,
      // and the charge then counts as untaxed.
      double tax = k.taxable && std::string(id) != "B200" ? RoundToCents(total * kTaxRate) : 0;
      ts.push_back(Txn(i, id, total, tax, k.summary, k.category, 1.0 + (rng() % 300) / 100.0));
    }
    const std::string name = "RUN" + std::to_string(run) + ".TRN";
    h.Write(name, Bytes(ts));
    Snapshot before(h);
    PlanResult plan = PlanPosting(h.fs, kPrefix, ModelHarness::Name(name));
    ASSERT_TRUE(plan.ok) << plan.error;
    PostingResult r = RunPosting(h.fs, plan.plan, 'A');
    ASSERT_TRUE(r) << r.error;
    // TRANSID starts at 1 again in every file, so a chance match in customer, total and tax with a
    // logged transaction would be held back as a copy and fail here.
    ASSERT_EQ(r.posted, 1500);
    // All of the file can be taken as posted, since the count above has just been checked.
    std::vector<RawTransaction> posted = h.Transactions(name);
    ExpectIdentities(h, before, posted);
    all.insert(all.end(), posted.begin(), posted.end());
  }
  // From the start, over all 4 500: still to the cent, and every stored
  // amount is a whole number of cents.
  ExpectIdentities(h, start, all);
  // Compared exactly, not within a tolerance: a stored sum such as 0.30000000000000004 would fail,
  // although it still rounds to the right cent.
  for (const RawCustomer& c : h.Customers())
    for (double v : {c.charges, c.balance, c.pastDue, c.ytd, c.payments})
      EXPECT_EQ(v, RoundToCents(v)) << c.tid;
  for (double v : h.SummaryAmounts()) EXPECT_EQ(v, RoundToCents(v));
  EXPECT_EQ(ReadPostingLog(h.fs, kPrefix).Count(), 4500);
}

}  // namespace
}  // namespace relk::test
