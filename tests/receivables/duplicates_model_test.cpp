// Duplicates against the posted history: a transaction is the posted record
// it came from, wherever a copy of it sits (a merged file, a closed log);
// it is reversed once; a copy posts again only after a question, and so does
// a payment keyed twice.
#include "receivables/duplicates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/customer_file.h"
#include "receivables/accounting.h"
#include "receivables/billing_history.h"
#include "receivables/posting.h"
#include "receivables/posting_log.h"
#include "receivables/reversal.h"
#include "tests/receivables/model_fixture.h"
#include "tools/demo/demo_data.h"

namespace relk::test {
namespace {

// What a billing does to the logs: the open log becomes NAME.PST, the
// billing is a line of BILLING.HST, the open log starts empty.
void CloseLog(const ModelFolder& h, const std::string& name, const std::string& date) {
  HistoryEntry e;
  e.kind = HistoryKind::kBilled;
  e.date = date;
  e.name = name;
  e.written = date;
  const std::string history = h.Has("BILLING.HST") ? h.File("BILLING.HST") : "";
  h.Write(name + ".PST", h.Has("POSTING.LOG") ? h.File("POSTING.LOG") : "");
  h.Write("BILLING.HST", history + FormatHistoryLine(e) + "\r\n");
  h.Write("POSTING.LOG", "");
}

TransactionRecord PostedFlag(TransactionRecord t) {
  t.POSTED = "0";
  return t;
}

std::string LogEntry(const std::string& file, int record, const TransactionRecord& t) {
  return EncodePostingLogEntry({file, record, EncodeTransaction(PostedFlag(t))});
}

void PostAll(ModelHarness& h, const std::string& file) {
  PlanResult plan = PlanPosting(h.fs, kPrefix, ModelHarness::Name(file));
  ASSERT_TRUE(plan.ok) << plan.error;
  for (PlanItem& item : plan.plan.items) item.post = item.refusal == Refusal::kNone;
  ASSERT_TRUE(RunPosting(h.fs, plan.plan, 'A'));
}

// ---- A charge reversed once -------------------------------------------------

double ChargesOf(const FileSystem& fs, const std::string& tid) {
  const std::string bytes = fs.ReadAll(kCustomerFileName).value_or("");
  for (size_t o = 0; o + kCustomerRecordLength <= bytes.size(); o += kCustomerRecordLength) {
    CustomerRecord c = DecodeCustomer(std::string_view(bytes).substr(o, kCustomerRecordLength));
    if (RemoveBlanks(c.TID) == RemoveBlanks(tid)) return c.CHARGES;
  }
  ADD_FAILURE() << tid << " not in " << kCustomerFileName;
  return 0;
}

// The demo's JANFEB90.TRN is JAN90.TRN and FEB90.TRN appended, flags and
// all, after both months were posted and billed: its first records are
// copies of January's, posted from JAN90.TRN into JAN90.PST. Whichever of
// the two is reversed first, the charge is reversed once, from JAN90.TRN.
TEST(DuplicateReversal, AChargeIsReversedOnceWhereverItsCopiesSit) {
  for (bool copyFirst : {false, true}) {
    SCOPED_TRACE(copyFirst ? "copy first" : "original first");
    TempDir dir;
    FileSystem fs(dir.Path());
    std::string error;
    ASSERT_TRUE(demo::WriteDemoInstallation(fs, {}, &error)) << error;
    TransactionFileRead jan = ReadTransactionFile(fs, "JAN90.TRN");
    ASSERT_TRUE(jan.ok()) << jan.error;
    // The first posted charge of January, as the operator would pick it.
    int k = 0;
    TransactionRecord t;
    for (int n = 1; n <= jan.records.Count() && k == 0; ++n) {
      t = DecodeTransaction(jan.records.Get(n));
      if (t.POSTED == "0" && t.DELETED != "0" && IsChargeSummary(SummaryNumberOf(t)) && t.TOTAL > 0)
        k = n;
    }
    ASSERT_GT(k, 0);
    ASSERT_EQ(fs.ReadAll("JANFEB90.TRN")->substr(0, jan.records.Bytes().size()),
              jan.records.Bytes());
    const double before = ChargesOf(fs, t.TID);
    const std::string copyRefused =
        "This Copy Was Never Posted: Reverse JAN90.TRN #" + std::to_string(k);

    auto reverse = [&](const char* file) {
      return ReverseTransaction(fs, "", file, k, "900305", 'A');
    };
    if (copyFirst) {
      ReversalResult r = reverse("JANFEB90.TRN");
      EXPECT_EQ(r.status, ReversalStatus::kCopyNeverPosted);
      EXPECT_EQ(ReversalProblem(r), copyRefused);
    }
    ReversalResult r = reverse("JAN90.TRN");
    ASSERT_TRUE(r) << ReversalProblem(r);
    EXPECT_EQ(reverse("JAN90.TRN").status, ReversalStatus::kAlreadyReversed);
    r = reverse("JANFEB90.TRN");
    EXPECT_EQ(r.status, ReversalStatus::kCopyNeverPosted);
    EXPECT_EQ(r.originFile, "JAN90.TRN");
    EXPECT_EQ(r.originRecord, k);
    EXPECT_EQ(ReversalProblem(r), copyRefused);
    EXPECT_EQ(CheckReversal(fs, "", "JANFEB90.TRN", k).status, ReversalStatus::kCopyNeverPosted);
    EXPECT_EQ(Cents(ChargesOf(fs, t.TID)), Cents(before - t.TOTAL - t.SALESTAX));
  }
}

// Its reversal closed into a billing's log still counts when the file no
// longer shows it (a copy of the file put back in its place).
TEST(DuplicateReversal, AReversalInAClosedLogCounts) {
  ModelHarness h;
  h.Write("DEC.TRN", Bytes({Txn(1, "A100", 90, 5.63, 9, 1, 2, "SERVICE CALL")}));
  PostAll(h, "DEC.TRN");
  const std::string posted = h.File("DEC.TRN");
  const std::string file = ModelHarness::Name("DEC.TRN");
  ASSERT_TRUE(ReverseTransaction(h.fs, kPrefix, file, 1, "891231", 'A'));
  CloseLog(h, "DEC89", "891231");
  h.Write("DEC.TRN", posted);
  EXPECT_EQ(CheckReversal(h.fs, kPrefix, file, 1).status, ReversalStatus::kAlreadyReversed);
}

// Two posted records of one file alike byte for byte, TRANSID included (a
// merged file posted after the question): the reversal's COMMENT cannot
// tell them apart, so each reversal takes one of them; both are reversed,
// each once, whichever goes first.
TEST(DuplicateReversal, TwoPostedRecordsAlikeByteForByteAreEachReversedOnce) {
  for (int first : {1, 2}) {
    SCOPED_TRACE(first);
    ModelHarness h;
    const TransactionRecord labour = Txn(1, "A100", 30, 0, 11, 3, 1, "LABOUR");
    h.Write("DEC.TRN", Bytes({labour, labour}));
    PostAll(h, "DEC.TRN");
    const std::string file = ModelHarness::Name("DEC.TRN");
    const double charges = h.Customers()[0].charges;
    ASSERT_TRUE(ReverseTransaction(h.fs, kPrefix, file, first, "891231", 'A'));
    EXPECT_EQ(CheckReversal(h.fs, kPrefix, file, 3 - first).status, ReversalStatus::kOk);
    // Billed in between: the first reversal now in the closed log.
    CloseLog(h, "DEC89", "891231");
    ASSERT_TRUE(ReverseTransaction(h.fs, kPrefix, file, 3 - first, "891231", 'A'));
    for (int n : {1, 2})
      EXPECT_EQ(CheckReversal(h.fs, kPrefix, file, n).status, ReversalStatus::kAlreadyReversed)
          << n;
    EXPECT_EQ(Cents(charges - h.Customers()[0].charges), 6000);
  }
}

// ---- A copy posted again after the billing ----------------------------------

// A copy of a posted transaction (TID, TDATE, TRANSID, amounts and DESCR
// alike) is asked about whether the one posted is still in the open log or
// closed into a standing billing's log.
TEST(DuplicatePosting, ACopyIsAskedAboutInTheOpenAndTheClosedLogs) {
  const TransactionRecord posted = Txn(5, "A100", 12, 0, 11, 3, 1, "MERGED");
  for (bool closed : {false, true}) {
    for (bool sameComment : {true, false}) {
      SCOPED_TRACE(std::string(closed ? "closed" : "open") +
                   (sameComment ? "" : ", COMMENT differs"));
      ModelHarness h;
      TransactionRecord copy = posted;
      if (!sameComment) copy.COMMENT = PadTo("MERGED AGAIN", 30);
      h.Write("POSTING.LOG", LogEntry("OLD.TRN", 5, posted));
      if (closed) CloseLog(h, "NOV89", "891130");
      h.Write("DEC.TRN", Bytes({copy}));
      PlanResult r = PlanPosting(h.fs, kPrefix, ModelHarness::Name("DEC.TRN"));
      ASSERT_TRUE(r.ok) << r.error;
      const PlanItem& item = r.plan.items.at(0);
      ASSERT_EQ(item.questions, std::vector<Question>{Question::kDuplicateInLog});
      EXPECT_FALSE(item.post);
      EXPECT_EQ(item.duplicateLogFile, "OLD.TRN");
      EXPECT_EQ(item.duplicateLogRecord, 5);
    }
  }
}

// ---- A payment keyed twice ---------------------------------------------------

TransactionRecord Payment(int n, std::string tid = "A100", double amount = 45,
                          std::string check = "1001", std::string date = "891215") {
  TransactionRecord t = Txn(n, tid, -amount, 0, 1, 4, amount, "PAYMENT", "111", date);
  t.COMMENT = PadTo(check, 30);
  return t;
}

TEST(DuplicatePosting, APaymentKeyedTwiceIsAskedAbout) {
  const TransactionRecord paid = Payment(3, "A100", 45, "1001", "891201");
  TransactionRecord credit = Txn(3, "A100", -45, 0, 23, 5, 45, "CREDIT", "111", "891201");
  credit.COMMENT = PadTo("1001", 30);
  enum class Where { kFile, kOpenLog, kClosedLog };
  struct Case {
    const char* name;
    Where where;
    TransactionRecord earlier;
    TransactionRecord later;
    bool asked;
  };
  const Case cases[] = {
      {"in the file", Where::kFile, Payment(1), Payment(2), true},
      {"in the open log", Where::kOpenLog, paid, Payment(1), true},
      {"in a closed log", Where::kClosedLog, paid, Payment(1), true},
      {"check number blank", Where::kFile, Payment(1, "A100", 45, ""), Payment(2, "A100", 45, ""),
       false},
      {"blank, posted", Where::kClosedLog, Payment(3, "A100", 45, ""), Payment(1, "A100", 45, ""),
       false},
      {"check number blanks around", Where::kOpenLog, paid, Payment(1, "A100", 45, "  1001"), true},
      {"another check number", Where::kClosedLog, paid, Payment(1, "A100", 45, "1002"), false},
      {"another amount", Where::kOpenLog, paid, Payment(1, "A100", 45.01), false},
      {"another customer", Where::kOpenLog, paid, Payment(1, "B200"), false},
      {"a credit, not a payment", Where::kOpenLog, credit, Payment(1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelHarness h;
    std::vector<TransactionRecord> file{c.later};
    if (c.where == Where::kFile) {
      file.insert(file.begin(), c.earlier);
    } else {
      h.Write("POSTING.LOG", LogEntry("OLD.TRN", 3, c.earlier));
      if (c.where == Where::kClosedLog) CloseLog(h, "NOV89", "891130");
    }
    h.Write("DEC.TRN", Bytes(file));
    PlanResult r = PlanPosting(h.fs, kPrefix, ModelHarness::Name("DEC.TRN"));
    ASSERT_TRUE(r.ok) << r.error;
    const PlanItem& item = r.plan.items.back();
    for (const PlanItem& other : r.plan.items) {
      if (&other != &item) {
        EXPECT_TRUE(other.questions.empty());
      }
    }
    if (!c.asked) {
      EXPECT_TRUE(item.questions.empty());
      EXPECT_TRUE(item.post);
      continue;
    }
    ASSERT_EQ(item.questions, std::vector<Question>{Question::kSameCheckNumber});
    EXPECT_FALSE(item.post);
    const bool inFile = c.where == Where::kFile;
    EXPECT_EQ(item.sameCheckFile, inFile ? "DEC.TRN" : "OLD.TRN");
    EXPECT_EQ(item.sameCheckRecord, inFile ? 1 : 3);
    EXPECT_EQ(QuestionPrompt(item, 'A'),
              inFile
                  ? "Same Check Number as DEC.TRN #1 (12/15/89). Post This Transaction (Y or N): "
                  : "Same Check Number as OLD.TRN #3 (12/01/89). Post This Transaction (Y or N): ");
    EXPECT_EQ(QuestionPrompt(item, 'E').substr(0, 44),
              inFile ? "Same Check Number as DEC.TRN #1 (15/12/89). "
                     : "Same Check Number as OLD.TRN #3 (01/12/89). ");
  }
}

// A posted payment since reversed no longer stands: keyed again it posts
// without a question. A merged copy of a posted payment is asked about as a
// copy, once.
TEST(DuplicatePosting, AReversedPaymentOrACopyOfOneIsNotAskedAsKeyedTwice) {
  ModelHarness h;
  const TransactionRecord paid = Payment(3, "A100", 45, "1001", "891201");
  h.Write("OLD.TRN", Bytes({Payment(1, "A100", 9, "77"), Payment(2, "A100", 9, "78"), paid}));
  PostAll(h, "OLD.TRN");
  ASSERT_TRUE(ReverseTransaction(h.fs, kPrefix, ModelHarness::Name("OLD.TRN"), 3, "891205", 'A'));
  CloseLog(h, "DEC89A", "891206");
  h.Write("DEC.TRN", Bytes({Payment(1)}));
  PlanResult r = PlanPosting(h.fs, kPrefix, ModelHarness::Name("DEC.TRN"));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.plan.items.at(0).questions.empty());

  h.Write("DEC.TRN", Bytes({Payment(2, "A100", 9, "78"), Payment(5, "A100", 9, "78")}));
  r = PlanPosting(h.fs, kPrefix, ModelHarness::Name("DEC.TRN"));
  ASSERT_TRUE(r.ok) << r.error;
  // Record 1 is a copy of OLD.TRN #2; record 2 keys that payment again.
  EXPECT_EQ(r.plan.items.at(0).questions, std::vector<Question>{Question::kDuplicateInLog});
  EXPECT_EQ(r.plan.items.at(1).questions, std::vector<Question>{Question::kSameCheckNumber});
  EXPECT_EQ(r.plan.items.at(1).sameCheckFile, "OLD.TRN");
  EXPECT_EQ(r.plan.items.at(1).sameCheckRecord, 2);
}

}  // namespace
}  // namespace relk::test
