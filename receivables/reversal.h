// Correction of a posted transaction: its reversal is appended to the same
// transaction file and posted at once, in one commit with the customer, the
// category, the summary table and the posting log.
#pragma once

#include <string>
#include <string_view>

#include "common/transaction_file.h"
#include "receivables/posting.h"

namespace relk {

enum class ReversalStatus {
  kOk,
  kNoRecord,         // record number not 1 to the count
  kNotPosted,        // an unposted transaction is changed, not reversed
  kDeleted,          // marked deleted
  kIsReversal,       // a reversal is not reversed again
  kAlreadyReversed,  // its reversal is in the file or the posted history
  kCopyNeverPosted,  // a copy of a posted record, not posted itself (origin says which)
  kRefused,          // customer, category or summary no longer fit, or its amount is
                     // damaged (refusal says which)
  kFileFull,         // the file holds 32 767 records
  kFailed,           // a file could not be read, a record it would add to holds a
                     // damaged amount, or the commit failed (error)
};

struct [[nodiscard]] ReversalResult {
  ReversalStatus status = ReversalStatus::kFailed;
  Refusal refusal = Refusal::kNone;
  std::string error;       // kFailed: what went wrong
  bool pending = false;    // the commit stopped part way; see CommitResult
  int record = 0;          // kOk: the reversal's record number
  std::string originFile;  // kCopyNeverPosted: the record posted, as the log names it
  int originRecord = 0;
  TransactionRecord reversal;
  explicit operator bool() const { return status == ReversalStatus::kOk; }
};
// The message for a status other than kOk, for a notice.
std::string ReversalProblem(const ReversalResult& r);

// May record n of the file be reversed? (Reads the file, the ledgers and
// the posted history; writes nothing.) kOk when it may. A transaction is the
// posted record it came from: a copy of it (a merged file carries them
// with their flags) is not reversed, its original is; whether it is
// reversed already is decided against the file and the history (see
// AlreadyReversed).
ReversalResult CheckReversal(FileSystem& fs, std::string_view prefix, std::string_view fileName,
                             int n);

// Appends the reversal of record n, dated date (YYMMDD), and posts it.
ReversalResult ReverseTransaction(FileSystem& fs, std::string_view prefix,
                                  std::string_view fileName, int n, std::string_view date,
                                  char dateFormat);

}  // namespace relk
