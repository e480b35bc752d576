/*
 * Turns the unposted transactions of a file into a plan, and a plan into one commit. PlanPosting
 * reads the file, the ledgers and the posted history, and gives each live unposted record a
 * refusal, questions or neither. The caller settles each questioned item's post flag before
 * TotalsToPost, PostingJournal or RunPosting is called, since these act only on items with post
 * set. RunPosting builds the new contents on copies of the plan's data and replaces the files
 * together, so the plan still holds the state before the posting.
 */
#include "receivables/posting.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "common/codec.h"
#include "common/commit.h"
#include "common/data_folder.h"
#include "common/numbers.h"
#include "common/transaction_file.h"
#include "receivables/accounting.h"
#include "receivables/damaged_amounts.h"
#include "receivables/duplicates.h"

namespace relk {

// There is no default label, so a compiler that warns about unhandled enum values can point to a
// new refusal without a text. The return after the switch serves values outside the enum.
std::string RefusalText(Refusal r) {
  switch (r) {
    case Refusal::kNone:
      return "";
    case Refusal::kAmountDamaged:
      return "Amount Is Damaged";
    case Refusal::kNoCustomer:
      return "No such customer";
    case Refusal::kCategoryOutOfRange:
      return "Transaction category out of range";
    case Refusal::kCategoryDeleted:
      return "Transaction category deleted";
    case Refusal::kCategoryPlaceholder:
      return "Transaction category not filled in";
    case Refusal::kSummaryOutOfRange:
      return "Summary category not 1 to 23";
    case Refusal::kIncomeSide:
      return "Summary category 2 to 5 is kept by posting";
  }
  return "";
}

std::string QuestionText(Question q) {
  switch (q) {
    case Question::kNone:
      return "";
    case Question::kSummaryDiffers:
      return "Summary category differs from the category's";
    case Question::kDuplicateInFile:
      return "Same as another unposted one: probably a merged copy";
    case Question::kDuplicateInLog:
      return "Same as one already posted: probably a merged copy";
    case Question::kSameCheckNumber:
      return "Same check number as another payment";
  }
  return "";
}

// The post screen splits a prompt too wide for one row after its first ". ", so that mark has to
// stay between the reason and the question. Without a same-check question the prompt is the bare
// question.
std::string QuestionPrompt(const PlanItem& item, char dateFormat) {
  constexpr std::string_view post = "Post This Transaction (Y or N): ";
  if (std::find(item.questions.begin(), item.questions.end(), Question::kSameCheckNumber) ==
      item.questions.end())
    return std::string(post);
  return "Same Check Number as " + item.sameCheckFile + " #" +
         std::to_string(item.sameCheckRecord) + " (" + DateText(item.sameCheckDate, dateFormat) +
         "). " + std::string(post);
}

namespace {

namespace tl = transaction_layout;

// A flag is set when its first byte is the character '0'; any other byte means it is not set.
// ApplyPlan writes the same character when it marks a record posted.
bool FlagHolds(std::string_view rec, TextField f) {
  return rec[f.offset] == '0';
}

// Payments and credits are subtracted, so negative amounts show as positive totals: with payments
// at 100.00, an amount of -50.00 gives 150.00. The count rises for every transaction, even one
// whose summary number belongs to none of the three groups.
void AddToTotals(const TransactionRecord& t, PostingTotals& totals) {
  const int n = SummaryNumberOf(t);
  const double amount = t.TOTAL + t.SALESTAX;
  ++totals.count;
  if (IsChargeSummary(n)) {
    totals.charges = RoundToCents(totals.charges + amount);
  } else if (n == 1) {
    totals.payments = RoundToCents(totals.payments - amount);
  } else if (n == 6 || n == 23) {
    totals.credits = RoundToCents(totals.credits - amount);
  }
}

}  // namespace

// The first reason found is the one reported, and the order matters: the range tests come before
// the category is fetched and before the summary number is judged.
Refusal RefusalFor(const TransactionRecord& t, const Ledgers& l) {
  if (HasDamagedAmount(t)) return Refusal::kAmountDamaged;
  if (l.FindCustomer(t.TID) == 0) return Refusal::kNoCustomer;
  const int c = CategoryNumberOf(t);
  // Category 0 is accepted and means that there is no category record to look at, so the tests
  // below apply only from 1 up.
  if (c < 0 || c > l.CategoryCount()) return Refusal::kCategoryOutOfRange;
  if (c > 0) {
    TransCatRecord cat = l.Category(c);
    if (cat.IsDeleted()) return Refusal::kCategoryDeleted;
    if (cat.IsPlaceholder()) return Refusal::kCategoryPlaceholder;
  }
  const int n = SummaryNumberOf(t);
  if (n < 1 || n > kSummaryCount) return Refusal::kSummaryOutOfRange;
  if (IsIncomeSide(n)) return Refusal::kIncomeSide;
  return Refusal::kNone;
}

// Only reads; nothing on disk changes here. If the transaction file or the ledgers cannot be read,
// it returns early with the error and without setting ok.
PlanResult PlanPosting(FileSystem& fs, std::string_view prefix, std::string_view fileName) {
  PlanResult r;
  PostingPlan& plan = r.plan;
  plan.fileName = std::string(fileName);
  TransactionFileRead all = ReadTransactionFile(fs, fileName);
  if (!all.ok()) {
    r.error = std::move(all.error);
    return r;
  }
  plan.file = std::move(all.records);
  LedgersLoad load = LoadLedgers(fs, prefix);
  if (!load.ok) {
    r.error = load.error;
    return r;
  }
  plan.ledgers = std::move(load.ledgers);
  // Bound after the move, so l refers to the ledgers the plan now owns; load.ledgers has been
  // emptied into them.
  const Ledgers& l = plan.ledgers;

  // The open log and the closed logs of the standing billings, read once
  // (a closed log that cannot be read is left out).
  const PostedLookup posted(LoadPostedHistory(fs, prefix, HistoryScope::kPostedOnly));
  const std::string bare = BareFileName(fileName);
  // Copy key to the first unposted record that has it. Refused records are entered too, so a later
  // copy of a refused one is still questioned.
  std::unordered_map<std::string, int> unposted;
  unposted.reserve(static_cast<size_t>(plan.file.Count()) * 2);
  std::unordered_map<std::string, int> checks;  // CheckKey -> the first unposted payment

  for (int n = 1; n <= plan.file.Count(); ++n) {
    std::string_view rec = plan.file.Get(n);
    // Records already posted or deleted never become items and do not count as the first of a pair
    // within the file. Posted copies are found through the history instead.
    if (FlagHolds(rec, tl::POSTED) || FlagHolds(rec, tl::DELETED)) continue;
    PlanItem item;
    item.record = n;
    item.t = DecodeTransaction(rec);
    item.refusal = RefusalFor(item.t, l);
    // A damaged amount is counted but not added to the totals shown.
    if (item.refusal == Refusal::kAmountDamaged)
      ++plan.unposted.count;
    else
      AddToTotals(item.t, plan.unposted);
    std::string key = CopyKey(rec);
    // emplace keeps the first record number. If records 3, 7 and 9 are alike, 3 is fresh, and both
    // 7 and 9 name 3 as the one they duplicate.
    auto [first, fresh] = unposted.emplace(key, n);
    int sameCheck = 0;
    // A result equal to n means this is the first such payment; a smaller one is an earlier
    // payment with the same check key. Refused payments are not entered, so no later payment is
    // compared with them.
    if (item.refusal == Refusal::kNone && HasCheckNumber(item.t))
      sameCheck = checks.emplace(CheckKey(item.t), n).first->second;
    if (item.refusal == Refusal::kNone) {
      const int c = CategoryNumberOf(item.t);
      // The transaction carries its own summary number, which may differ from that of its
      // category; the operator decides whether it is posted so.
      if (c > 0 && l.Category(c).SummaryNumber() != SummaryNumberOf(item.t))
        item.questions.push_back(Question::kSummaryDiffers);
      if (!fresh) {
        item.questions.push_back(Question::kDuplicateInFile);
        item.duplicateOf = first->second;
      }
      const std::optional<size_t> copyOf = posted.PostedCopyOf(rec);
      if (copyOf) {
        const PostedEntry& e = posted.Entry(*copyOf);
        item.questions.push_back(Question::kDuplicateInLog);
        item.duplicateLogFile = e.file;
        item.duplicateLogRecord = e.record;
      }
      // A payment keyed twice: one posted first, else an earlier one of
      // the file; not the one it is a copy of (asked about as a copy).
      if (const std::optional<size_t> paid = posted.SameCheckAs(item.t, copyOf)) {
        const PostedEntry& e = posted.Entry(*paid);
        item.questions.push_back(Question::kSameCheckNumber);
        item.sameCheckFile = e.file;
        item.sameCheckRecord = e.record;
        item.sameCheckDate = e.Transaction().TDATE;
      } else if (sameCheck != 0 && sameCheck != n && (fresh || first->second != sameCheck)) {
        // Reached only for an earlier payment that is not already named as the duplicate. If
        // records 3 and 7 share a check and 7 is a copy of 3, only the copy question is asked; if
        // 7 differs otherwise, this one is.
        item.questions.push_back(Question::kSameCheckNumber);
        item.sameCheckFile = bare;
        item.sameCheckRecord = sameCheck;
        item.sameCheckDate = DecodeTransaction(plan.file.Get(sameCheck)).TDATE;
      }
      // Items without questions are chosen at once; a questioned one waits for the operator's
      // answer.
      item.post = item.questions.empty();
    }
    // Refused items are kept as well, so that the summary can list them with their reasons.
    plan.items.push_back(std::move(item));
  }
  r.ok = true;
  return r;
}

PostingTotals TotalsToPost(const PostingPlan& plan) {
  PostingTotals totals;
  for (const PlanItem& item : plan.items)
    if (item.post) AddToTotals(item.t, totals);
  return totals;
}

// Returns the first damage met among the chosen items, or an empty string. RunPosting then stops
// the whole posting, not just that item.
std::string DamageToPost(const std::vector<PlanItem>& items, const Ledgers& ledgers) {
  for (const PlanItem& item : items) {
    if (!item.post) continue;
    std::string damage = DamageTouchedBy(item.t, ledgers);
    if (!damage.empty()) return damage;
  }
  return "";
}

// Runs the postings on copies of the customer records, so the figures appear as they will be while
// the plan's ledgers stay unchanged.
std::vector<JournalLine> PostingJournal(const PostingPlan& plan, char dateFormat) {
  std::vector<JournalLine> lines;
  std::unordered_map<int, CustomerRecord> touched;
  for (const PlanItem& item : plan.items) {
    if (!item.post) continue;
    const int c = plan.ledgers.FindCustomer(item.t.TID);
    auto it = touched.find(c);
    // One running copy per customer carries the balance from line to line. With 100.00 owed, a
    // charge of 20.00 shows 100.00 and 120.00, and a payment of 50.00 after it shows 120.00 and
    // 70.00.
    if (it == touched.end()) it = touched.emplace(c, plan.ledgers.Customer(c)).first;
    JournalLine line;
    line.record = item.record;
    line.t = item.t;
    line.customerName = TrimRight(it->second.NAME);
    line.owedBefore = OwedBy(it->second);
    ApplyToCustomer(item.t, it->second, dateFormat);
    line.owedAfter = OwedBy(it->second);
    lines.push_back(std::move(line));
  }
  return lines;
}

namespace {

std::string Column(std::string_view text, size_t width) {
  return PadTo(text, width) + " ";
}

}  // namespace

std::vector<std::string> PostingJournalLines(const PostingPlan& plan,
                                             const std::vector<JournalLine>& lines, char dateFormat,
                                             std::string_view today) {
  std::vector<std::string> out;
  out.push_back("POSTING JOURNAL " + plan.fileName + "  " + std::string(today));
  out.push_back("");
  // The headings line up with the columns built below, whose widths with their blanks are 6, 9,
  // 13, 3, 13, 9, 8, 10 and 9, together 80. A changed mask or width needs this line changed too.
  out.push_back("  REC DATE     ID           SC DESCRIPTION    AMOUNT     TAX    BEFORE     AFTER");
  PostingTotals totals;
  for (const JournalLine& l : lines) {
    std::string s;
    s += FormatMask(l.record, "#####") + " ";
    s += Column(DateText(l.t.TDATE, dateFormat), 8);
    s += Column(l.t.TID, 12);
    s += FormatMask(SummaryNumberOf(l.t), "##") + " ";
    s += Column(TrimRight(l.t.DESCR).substr(0, 12), 12);
    s += FormatMask(l.t.TOTAL, "#####.##") + " ";
    s += FormatMask(l.t.SALESTAX, "####.##") + " ";
    s += FormatMask(l.owedBefore, "######.##") + " ";
    s += FormatMask(l.owedAfter, "######.##");
    out.push_back(TrimRight(s));
    // Totals are added from the printed lines, so the foot of the journal agrees with what stands
    // above it.
    AddToTotals(l.t, totals);
  }
  out.push_back("");
  out.push_back("TRANSACTIONS: " + std::to_string(totals.count));
  out.push_back("CHARGES:      " + FormatMask(totals.charges, "#######.##"));
  out.push_back("PAYMENTS:     " + FormatMask(totals.payments, "#######.##"));
  out.push_back("CREDITS:      " + FormatMask(totals.credits, "#######.##"));
  return out;
}

PostingTotals ApplyPlan(const PostingPlan& plan, Ledgers& ledgers, RecordSet& file,
                        char dateFormat) {
  PostingTotals totals;
  const std::string bare = BareFileName(plan.fileName);
  for (const PlanItem& item : plan.items) {
    if (!item.post) continue;
    std::string bytes(file.Get(item.record));
    // The flag is set in a copy of the record, which PostToLedgers receives already marked. The
    // copy goes back into the file only if that call succeeds; otherwise the record stays unposted
    // and uncounted.
    bytes[tl::POSTED.offset] = '0';
    if (!PostToLedgers(bytes, bare, item.record, ledgers, dateFormat)) continue;
    file.Set(item.record, bytes);
    AddToTotals(item.t, totals);
  }
  return totals;
}

PostingContents BuildPosting(const PostingPlan& plan, char dateFormat) {
  PostingContents out;
  // Ledgers and file are copied, so every new content is complete in memory before RunPosting
  // replaces anything.
  Ledgers l = plan.ledgers;
  RecordSet file = plan.file;
  out.totals = ApplyPlan(plan, l, file, dateFormat);
  out.posted = out.totals.count;
  bool anyCategory = false;
  for (const PlanItem& item : plan.items)
    if (item.post && CategoryNumberOf(item.t) > 0) anyCategory = true;
  // Categories are left out only when no chosen item has a category above 0 and none were present
  // at loading.
  out.writeCategories = anyCategory || l.categoriesPresent;
  out.transactions = file.Bytes();
  out.customers = l.customers.Bytes();
  out.categories = l.categories.Bytes();
  out.summary = EncodeSummaryTable(l.summary);
  out.log = l.log.Bytes();
  return out;
}

PostingResult RunPosting(FileSystem& fs, const PostingPlan& plan, char dateFormat) {
  PostingResult r;
  r.error = DamageToPost(plan.items, plan.ledgers);
  if (!r.error.empty()) return r;
  PostingContents contents = BuildPosting(plan, dateFormat);
  r.totals = contents.totals;
  // With nothing posted the result is a success and no file is touched.
  if (contents.posted == 0) {
    r.ok = true;
    return r;
  }
  const std::string& p = plan.ledgers.prefix;
  // These files must change together. If the transactions were replaced without the customers,
  // records would be marked posted while the amounts owed had not moved.
  Commit commit(fs);
  commit.Replace(plan.fileName, std::move(contents.transactions));
  commit.Replace(p + std::string(kCustomerFileName), std::move(contents.customers));
  if (contents.writeCategories)
    commit.Replace(p + std::string(kTransCatFileName), std::move(contents.categories));
  commit.Replace(p + std::string(kSummaryFileName), std::move(contents.summary));
  commit.Replace(p + std::string(kPostingLogName), std::move(contents.log));
  CommitResult done = commit.Run(DataFolderOf(fs, p));
  if (!done) {
    r.error = done.error;
    // The caller must look at pending before the plain error, because PostTransactions does not
    // carry on after an unfinished change.
    r.pending = done.pending;
    return r;
  }
  r.ok = true;
  r.posted = contents.posted;
  return r;
}

}  // namespace relk
