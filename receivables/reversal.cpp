/*
 * Checks whether a posted transaction can be reversed, and carries the reversal out as a new
 * record that is appended and posted together. Both public calls go through Prepare, which reads
 * the transaction file, the posted history and the ledgers and stops at the first obstacle, so
 * ReverseTransaction repeats the whole check even after CheckReversal said yes. Changes are made
 * to the copies in memory and reach the disk in one Commit.
 */
#include "receivables/reversal.h"

#include "common/codec.h"
#include "common/commit.h"
#include "common/data_folder.h"
#include "receivables/accounting.h"
#include "receivables/damaged_amounts.h"
#include "receivables/duplicates.h"

namespace relk {

std::string ReversalProblem(const ReversalResult& r) {
  switch (r.status) {
    case ReversalStatus::kOk:
      return "";
    case ReversalStatus::kNoRecord:
      return "RECORD NOT ON FILE";
    case ReversalStatus::kNotPosted:
      return "This transaction is not posted: change it instead";
    case ReversalStatus::kDeleted:
      return "This transaction is deleted";
    case ReversalStatus::kIsReversal:
      return "A reversal cannot be reversed: enter the transaction again";
    case ReversalStatus::kAlreadyReversed:
      return "This transaction has been reversed already";
    case ReversalStatus::kCopyNeverPosted:
      return "This Copy Was Never Posted: Reverse " + r.originFile + " #" +
             std::to_string(r.originRecord);
    case ReversalStatus::kRefused:
      return "Cannot reverse: " + RefusalText(r.refusal);
    case ReversalStatus::kFileFull:
      return "The file holds 32767 transactions and takes no more";
    case ReversalStatus::kFailed:
      return "The reversal was not made: " + r.error;
  }
  return "";
}

namespace {

// Filled in the order Prepare works: file, original, ledgers. After an early stop the later
// members are still empty, so use them only when result is kOk.
struct Prepared {
  ReversalResult result;
  RecordSet file{kTransactionRecordLength};
  Ledgers ledgers;
  TransactionRecord original;
};

// The status starts as kFailed, so a return that sets only the error text already reports a
// failure.
Prepared Prepare(FileSystem& fs, std::string_view prefix, std::string_view fileName, int n) {
  Prepared p;
  ReversalResult& r = p.result;
  TransactionFileRead read = ReadTransactionFile(fs, fileName);
  if (!read.ok()) {
    r.error = std::move(read.error);
    return p;
  }
  p.file = std::move(read.records);
  if (n < 1 || n > p.file.Count()) {
    r.status = ReversalStatus::kNoRecord;
    return p;
  }
  const TransactionRecord& t = p.original = DecodeTransaction(p.file.Get(n));
  // Both flags mean yes when they hold "0". DELETED is tested first, so a deleted record that was
  // never posted is reported as deleted.
  if (t.DELETED == "0") {
    r.status = ReversalStatus::kDeleted;
    return p;
  }
  if (t.POSTED != "0") {
    r.status = ReversalStatus::kNotPosted;
    return p;
  }
  if (IsReversal(t)) {
    r.status = ReversalStatus::kIsReversal;
    return p;
  }
  {
    // The lookup lives only in this block and is gone before the ledgers are loaded.
    const PostedLookup posted(LoadPostedHistory(fs, prefix, HistoryScope::kPostedOnly));
    const std::string bare = BareFileName(fileName);
    PostedOrigin origin = OriginOf(posted, bare, n, p.file.Get(n));
    if (origin.kind == PostedOrigin::Kind::kCopy) {
      r.status = ReversalStatus::kCopyNeverPosted;
      r.originFile = std::move(origin.file);
      r.originRecord = origin.record;
      return p;
    }
    if (AlreadyReversed(posted, bare, p.file, n)) {
      r.status = ReversalStatus::kAlreadyReversed;
      return p;
    }
  }
  LedgersLoad load = LoadLedgers(fs, prefix);
  if (!load.ok) {
    r.error = load.error;
    return p;
  }
  p.ledgers = std::move(load.ledgers);
  // The original is tested against the ledgers as they are now, since its customer or category may
  // have changed after it was posted.
  r.refusal = RefusalFor(t, p.ledgers);
  if (r.refusal != Refusal::kNone) {
    r.status = ReversalStatus::kRefused;
    return p;
  }
  // The reversal adds to what the original was added to.
  r.error = DamageTouchedBy(t, p.ledgers);
  if (!r.error.empty()) return p;
  if (p.file.Count() >= kMaxRecords) {
    r.status = ReversalStatus::kFileFull;
    return p;
  }
  r.status = ReversalStatus::kOk;
  return p;
}

}  // namespace

ReversalResult CheckReversal(FileSystem& fs, std::string_view prefix, std::string_view fileName,
                             int n) {
  return Prepare(fs, prefix, fileName, n).result;
}

ReversalResult ReverseTransaction(FileSystem& fs, std::string_view prefix,
                                  std::string_view fileName, int n, std::string_view date,
                                  char dateFormat) {
  Prepared p = Prepare(fs, prefix, fileName, n);
  ReversalResult r = p.result;
  if (r.status != ReversalStatus::kOk) return r;
  // From here each early return is a failure; kOk is set again only after the commit has
  // succeeded.
  r.status = ReversalStatus::kFailed;
  Ledgers& l = p.ledgers;
  const std::string bare = BareFileName(fileName);
  TransactionRecord rev = ReversalOf(p.original, bare, date);
  // Taken before the Append: in a file of 40 records the reversal is number 41, in its TRANSID as
  // in the posting log.
  const int record = p.file.Count() + 1;
  rev.TRANSID = static_cast<int16_t>(record);

  const std::string bytes = EncodeTransaction(rev);
  // A failure here leaves the disk as it was, because only the ledgers in memory have been
  // touched.
  if (!PostToLedgers(bytes, bare, record, l, dateFormat, UseCount::kReversal)) {
    r.error = "the transaction no longer fits the files";
    return r;
  }
  p.file.Append(bytes);
  const int cat = CategoryNumberOf(rev);

  Commit commit(fs);
  commit.Replace(fileName, p.file.Bytes());
  commit.Replace(l.prefix + std::string(kCustomerFileName), l.customers.Bytes());
  if (cat > 0) commit.Replace(l.prefix + std::string(kTransCatFileName), l.categories.Bytes());
  commit.Replace(l.prefix + std::string(kSummaryFileName), EncodeSummaryTable(l.summary));
  commit.Replace(l.prefix + std::string(kPostingLogName), l.log.Bytes());
  CommitResult done = commit.Run(DataFolderOf(fs, l.prefix));
  if (!done) {
    // The record number stays 0 here; pending tells the caller that the commit stopped part way.
    r.error = done.error;
    r.pending = done.pending;
    return r;
  }
  r.status = ReversalStatus::kOk;
  r.record = record;
  r.reversal = rev;
  return r;
}

}  // namespace relk
