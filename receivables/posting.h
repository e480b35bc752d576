// Posting a transaction file: the plan (what is posted, what is refused and
// why, what needs the operator's answer), the preview for the posting
// journal, and the posting itself: POSTED "0" in the transaction file, the
// customers, the categories, the summary table and the posting log, all
// replaced in one commit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/record_file.h"
#include "common/transaction_file.h"
#include "receivables/ledgers.h"

namespace relk {

enum class Refusal {
  kNone,
  kAmountDamaged,        // TOTAL, SALESTAX or QUANTITY damaged (damaged_amounts.h)
  kNoCustomer,           // no customer with the TID
  kCategoryOutOfRange,   // TRANSCAT not 0 to the category count
  kCategoryDeleted,      // the category is marked "D"
  kCategoryPlaceholder,  // the category's TITLE begins with "*"
  kSummaryOutOfRange,    // SUMMARYNO not 1 to 23
  kIncomeSide,           // SUMMARYNO 2 to 5, which only the program keeps
};
// The reason as the posting screen lists it.
std::string RefusalText(Refusal r);
// Why posting would refuse t against these ledgers (kNone: it would not).
Refusal RefusalFor(const TransactionRecord& t, const Ledgers& l);

enum class Question {
  kNone,
  kSummaryDiffers,   // SUMMARYNO is not the category's SUMNO
  kDuplicateInFile,  // the same as an earlier unposted one of the file
  kDuplicateInLog,   // the same as one already posted (the open or a closed log)
  kSameCheckNumber,  // a payment with the amount and check number of another
};
std::string QuestionText(Question q);

struct PlanItem {
  int record = 0;  // record number in the transaction file
  TransactionRecord t;
  Refusal refusal = Refusal::kNone;
  std::vector<Question> questions;  // empty: no question
  int duplicateOf = 0;              // kDuplicateInFile: the earlier record
  std::string duplicateLogFile;     // kDuplicateInLog: where the posted one sits
  int duplicateLogRecord = 0;
  // kSameCheckNumber: the other payment, posted (its file and record as the
  // log names them) or an earlier unposted one of the file; its TDATE.
  std::string sameCheckFile;
  int sameCheckRecord = 0;
  std::string sameCheckDate;
  // Posted when true: every item that is neither refused nor questioned; a
  // questioned one only after the operator answers "Y" (the screen sets it).
  bool post = false;
};

// What the operator is asked for a questioned item: "Post This Transaction
// (Y or N): ", for a payment keyed twice "Same Check Number as DEC.TRN #2
// (12/01/89). Post This Transaction (Y or N): " (the date as dateFormat
// shows it).
std::string QuestionPrompt(const PlanItem& item, char dateFormat);

struct PostingTotals {
  int count = 0;
  double charges = 0;   // TOTAL + SALESTAX of 7 to 22
  double payments = 0;  // -(TOTAL + SALESTAX) of 1: positive as typed
  double credits = 0;   // -(TOTAL + SALESTAX) of 6 and 23
};

struct PostingPlan {
  std::string fileName;  // full DOS name of the transaction file
  RecordSet file{kTransactionRecordLength};
  Ledgers ledgers;
  std::vector<PlanItem> items;  // the unposted, not deleted transactions
  PostingTotals unposted;       // of all items (the amounts of a damaged one left out)
};

struct [[nodiscard]] PlanResult {
  bool ok = false;
  std::string error;
  PostingPlan plan;
};
// Reads the transaction file (refused when its length is not a whole number
// of records), the ledgers and the posted history (a closed log that cannot
// be read is left out of it), and sorts every unposted, not deleted transaction into
// posted, refused and questioned. A copy is looked for in the file and in
// the history's logs, a payment keyed twice (SUMMARYNO 1, same customer,
// amount and check number, the check number not blank) in both too; a
// posted payment since reversed does not count.
PlanResult PlanPosting(FileSystem& fs, std::string_view prefix, std::string_view fileName);

// The totals of the items marked post.
PostingTotals TotalsToPost(const PostingPlan& plan);

// Of the items marked post, the first that would add to a damaged amount
// of the ledgers (DamageTouchedBy): the message naming the record, "" when
// there is none.
std::string DamageToPost(const std::vector<PlanItem>& items, const Ledgers& ledgers);

// One line of the posting journal: a transaction to post with its
// customer's owed before and after (several transactions of one customer
// follow each other).
struct JournalLine {
  int record = 0;
  TransactionRecord t;
  std::string customerName;
  double owedBefore = 0;
  double owedAfter = 0;
};
std::vector<JournalLine> PostingJournal(const PostingPlan& plan, char dateFormat);
// The journal as print lines (a heading, one line per transaction, the
// totals), for the printer stream.
std::vector<std::string> PostingJournalLines(const PostingPlan& plan,
                                             const std::vector<JournalLine>& lines, char dateFormat,
                                             std::string_view today);

// Posts the items marked post into ledgers and file (the plan's ledgers and
// file, or copies of them) in memory: POSTED "0" in the file, then
// PostToLedgers. Returns the totals of what was posted. For a caller that
// changes more before its own commit (billing).
PostingTotals ApplyPlan(const PostingPlan& plan, Ledgers& ledgers, RecordSet& file,
                        char dateFormat);

// The new contents of every file a posting replaces.
struct PostingContents {
  std::string transactions;  // the transaction file
  std::string customers;
  std::string categories;
  bool writeCategories = false;  // a missing TRANS.CAT with nothing posted stays missing
  std::string summary;
  std::string log;
  int posted = 0;
  PostingTotals totals;
};
PostingContents BuildPosting(const PostingPlan& plan, char dateFormat);

struct [[nodiscard]] PostingResult {
  bool ok = false;
  std::string error;
  bool pending = false;  // the commit stopped part way; see CommitResult
  int posted = 0;
  PostingTotals totals;
  explicit operator bool() const { return ok; }
};
// Posts the items marked post in one commit (nothing to post: nothing
// written, ok with posted 0). Refused, with nothing written, when one of
// them would add to a damaged amount (DamageToPost).
PostingResult RunPosting(FileSystem& fs, const PostingPlan& plan, char dateFormat);

}  // namespace relk
