// Duplicates against the posted history (the open log and every standing
// billing's closed log): a copy of a posted transaction and a payment keyed
// twice, which posting asks about, and whether a posted transaction is
// reversed already. A transaction is the posted record it came from,
// wherever a copy of it sits. Plain functions; no screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/record_file.h"
#include "common/transaction_file.h"
#include "receivables/history.h"

namespace relk {

// The fields that make two transactions the same one: TID, TDATE, TRANSID,
// TOTAL, SALESTAX and DESCR, as stored (record117: the 117 bytes).
std::string CopyKey(std::string_view record117);

// A payment (SUMMARYNO 1) with a check number (COMMENT not blank); the
// key of a payment keyed twice: customer, amount to the cent, check number.
bool HasCheckNumber(const TransactionRecord& t);
std::string CheckKey(const TransactionRecord& t);

// The history read once, with its indices (what of it could be read: a
// closed log that cannot be read is not looked through). Not copied or moved: the
// indices point into the history.
class PostedLookup {
 public:
  explicit PostedLookup(PostedHistory h);
  PostedLookup(const PostedLookup&) = delete;
  PostedLookup& operator=(const PostedLookup&) = delete;

  const PostedHistory& History() const { return history_; }
  const PostedIndex& Index() const { return index_; }
  const PostedEntry& Entry(size_t i) const { return history_.entries[i]; }

  // The first posted transaction (history order) that record117 is a copy
  // of by CopyKey.
  std::optional<size_t> PostedCopyOf(std::string_view record117) const;
  // The first posted payment of t's customer with t's amount and check
  // number that still stands (not reversed); none when t has no check
  // number. except: an entry not to be given (the one t is a copy of).
  std::optional<size_t> SameCheckAs(const TransactionRecord& t,
                                    std::optional<size_t> except = std::nullopt) const;

 private:
  PostedHistory history_;
  PostedIndex index_;
  std::vector<std::pair<uint64_t, size_t>> copies_;  // (hash of CopyKey, entry), sorted
};

// Where a record of a transaction file flagged posted was posted.
struct PostedOrigin {
  enum class Kind {
    kItself,   // its own file and record are in the history
    kCopy,     // only a copy of it is: it came from file #record
    kNoTrace,  // neither (posted before the history began)
  };
  Kind kind = Kind::kNoTrace;
  std::string file;  // kCopy: the bare DOS name of the record posted
  int record = 0;
};
PostedOrigin OriginOf(const PostedLookup& look, std::string_view bareFile, int record,
                      std::string_view record117);

// Is record n of a transaction file (bareFile, its records), posted itself
// or with no trace, reversed already? Its reversals are those in the
// history and in the file (each record counted once) whose COMMENT names
// the file and its TRANSID, with its customer and categories and the
// negated amounts. Records that such a reversal cannot tell apart (the same
// file, TRANSID, customer, categories and amounts, each posted) are
// reversed one per reversal, so each of them is reversed once at most.
bool AlreadyReversed(const PostedLookup& look, std::string_view bareFile, const RecordSet& file,
                     int n);

}  // namespace relk
