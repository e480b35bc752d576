/*
 * Decides whether a transaction repeats, or has been undone by, something in the posted history.
 * PostedLookup owns the history, its index and a sorted table of copy hashes, and the free
 * functions search through it. Where a record was posted is settled by OriginOf, which the
 * reversal count uses to leave copies out. That count then serves both the question whether a
 * record is reversed and the search for an earlier payment that still stands.
 */
#include "receivables/duplicates.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "common/codec.h"
#include "common/numbers.h"
#include "receivables/accounting.h"

namespace relk {

namespace tl = transaction_layout;

// Raw bytes in fixed widths, so no separators are needed; nothing is trimmed or rounded, and one
// differing blank makes another key.
std::string CopyKey(std::string_view rec) {
  std::string key;
  key.reserve(68);
  key.append(rec.substr(tl::TID.offset, tl::TID.width));
  key.append(rec.substr(tl::TDATE.offset, tl::TDATE.width));
  key.append(rec.substr(tl::TRANSID.offset, 2));
  key.append(rec.substr(tl::TOTAL.offset, 8));
  key.append(rec.substr(tl::SALESTAX.offset, 8));
  key.append(rec.substr(tl::DESCR.offset, tl::DESCR.width));
  return key;
}

bool HasCheckNumber(const TransactionRecord& t) {
  return SummaryNumberOf(t) == 1 && !TrimBlanks(t.COMMENT).empty();
}

// The amount goes in as whole cents, so tiny binary differences do not matter: 100.10 + 6.01 gives
// 10611. The zero bytes keep neighbouring fields from running together.
std::string CheckKey(const TransactionRecord& t) {
  std::string key = RemoveBlanks(t.TID);
  key += '\0';
  key += std::to_string(std::llround(RoundToCents(t.TOTAL + t.SALESTAX) * 100.0));
  key += '\0';
  key += TrimBlanks(t.COMMENT);
  return key;
}

namespace {

uint64_t HashOf(std::string_view key) {
  return std::hash<std::string_view>{}(key);
}

bool SameFile(std::string_view a, std::string_view b) {
  return ToUpper(TrimBlanks(a)) == ToUpper(TrimBlanks(b));
}

// What a reversal carries of what it reverses, TRANSID aside (its COMMENT
// names that): customer, categories, amounts.
bool SameTransaction(const TransactionRecord& a, const TransactionRecord& b) {
  // Date and description are left out, so two records differing only in those count as the same
  // here, unlike under CopyKey.
  return RemoveBlanks(a.TID) == RemoveBlanks(b.TID) && a.TRANSID == b.TRANSID &&
         a.TOTAL == b.TOTAL && a.SALESTAX == b.SALESTAX && a.QUANTITY == b.QUANTITY &&
         a.SUMMARYNO == b.SUMMARYNO && a.TRANSCAT == b.TRANSCAT;
}

// comment: the reversal's COMMENT, upper case (a file is named in any case).
bool Reverses(const TransactionRecord& candidate, const TransactionRecord& t,
              const std::string& comment) {
  // Flags are stored with "0" for yes, so DELETED "0" rules a candidate out. Amounts must be the
  // exact negatives, with no rounding.
  return candidate.DELETED != "0" && RemoveBlanks(candidate.TID) == RemoveBlanks(t.TID) &&
         ToUpper(TrimBlanks(candidate.COMMENT)) == comment && IsReversal(candidate) &&
         candidate.TOTAL == -t.TOTAL && candidate.SALESTAX == -t.SALESTAX &&
         candidate.QUANTITY == -t.QUANTITY && candidate.SUMMARYNO == t.SUMMARYNO &&
         candidate.TRANSCAT == t.TRANSCAT;
}

bool IsPostedLog(const PostedEntry& e) {
  return e.source == HistorySource::kBilling || e.source == HistorySource::kOpenLog;
}

using Place = std::pair<std::string, int>;  // file (upper case), record

// Is t, of bareFile, reversed already: its reversals against the posted
// records it cannot be told apart from (see AlreadyReversed). file: the
// records of bareFile when read (or null).
bool Reversed(const PostedLookup& look, std::string_view bareFile, const TransactionRecord& t,
              const RecordSet* file) {
  const std::string name = ToUpper(TrimBlanks(bareFile));
  const std::string comment = ReversalComment(name, t.TRANSID);
  // Sets of places, so that a record met in the history and again in the file counts once. File
  // names are put in upper case for this to hold.
  std::set<Place> reversals, twins;
  for (const PostedEntry& e : look.History().Of(t.TID)) {
    if (!IsPostedLog(e)) continue;
    const Place at{ToUpper(e.file), e.record};
    const TransactionRecord posted = e.Transaction();
    if (IsReversal(posted)) {
      if (Reverses(posted, t, comment)) reversals.insert(at);
    } else if (at.first == name && SameTransaction(posted, t)) {
      twins.insert(at);
    }
  }
  if (file) {
    for (int i = 1; i <= file->Count(); ++i) {
      std::string_view rec = file->Get(i);
      // Only records posted and not deleted take part.
      if (rec[tl::POSTED.offset] != '0' || rec[tl::DELETED.offset] == '0') continue;
      const TransactionRecord c = DecodeTransaction(rec);
      if (IsReversal(c)) {
        if (Reverses(c, t, comment)) reversals.insert({name, i});
      } else if (SameTransaction(c, t) &&
                 OriginOf(look, name, i, rec).kind != PostedOrigin::Kind::kCopy) {
        // A copy was posted from another place and belongs to that record's count, so it must not
        // raise the number of reversals needed here.
        twins.insert({name, i});
      }
    }
  }
  // With twins at records 4 and 9, one reversal gives 1 against 2 and neither counts as reversed;
  // a second makes it true for both. Without twins one reversal is enough.
  return !reversals.empty() && reversals.size() >= std::max<size_t>(twins.size(), 1);
}

}  // namespace

// The index is built from history_, not from h, which has been moved from; history_ must therefore
// stay declared before index_.
PostedLookup::PostedLookup(PostedHistory h) : history_(std::move(h)), index_(history_) {
  copies_.reserve(history_.entries.size());
  for (size_t i = 0; i < history_.entries.size(); ++i) {
    const PostedEntry& e = history_.entries[i];
    if (IsPostedLog(e)) copies_.emplace_back(HashOf(CopyKey(e.posted)), i);
  }
  std::sort(copies_.begin(), copies_.end());
}

std::optional<size_t> PostedLookup::PostedCopyOf(std::string_view record117) const {
  const std::string key = CopyKey(record117);
  const uint64_t hash = HashOf(key);
  // Entry 0 is the lowest partner for the hash, so the search lands on the first pair with it, and
  // equal hashes then run in history order.
  auto it = std::lower_bound(copies_.begin(), copies_.end(), std::make_pair(hash, size_t{0}));
  for (; it != copies_.end() && it->first == hash; ++it)
    if (CopyKey(Entry(it->second).posted) == key) return it->second;
  return std::nullopt;
}

std::optional<size_t> PostedLookup::SameCheckAs(const TransactionRecord& t,
                                                std::optional<size_t> except) const {
  if (!HasCheckNumber(t)) return std::nullopt;
  for (size_t i : index_.ByPayment(t.TID, RoundToCents(t.TOTAL + t.SALESTAX), t.COMMENT)) {
    const PostedEntry& e = Entry(i);
    const TransactionRecord paid = e.Transaction();
    if (except == i || !HasCheckNumber(paid) || IsReversal(paid)) continue;
    // No file is passed, so only reversals in the history count here; one posted entry that is
    // reversed does not stop the search.
    if (Reversed(*this, e.file, paid, nullptr)) continue;
    return i;
  }
  return std::nullopt;
}

PostedOrigin OriginOf(const PostedLookup& look, std::string_view bareFile, int record,
                      std::string_view record117) {
  constexpr size_t flags = tl::POSTED.offset;
  PostedOrigin o;
  // Only the bytes before POSTED are compared, since the flags may change after posting.
  const std::string_view content = record117.substr(0, flags);
  for (size_t i : look.Index().ByFileRecord(bareFile, record)) {
    if (look.Entry(i).posted.substr(0, flags) == content) {
      o.kind = PostedOrigin::Kind::kItself;
      return o;
    }
  }
  // Reached when the record's own place holds no matching entry. An entry of that same place is
  // skipped, so that a record is not called a copy of itself.
  for (size_t i : look.Index().ByRecord(record117)) {
    const PostedEntry& e = look.Entry(i);
    if (SameFile(e.file, bareFile) && e.record == record) continue;
    o.kind = PostedOrigin::Kind::kCopy;
    o.file = e.file;
    o.record = e.record;
    return o;
  }
  return o;
}

bool AlreadyReversed(const PostedLookup& look, std::string_view bareFile, const RecordSet& file,
                     int n) {
  return Reversed(look, bareFile, DecodeTransaction(file.Get(n)), &file);
}

}  // namespace relk
