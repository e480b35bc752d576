// The open posting log: every transaction posted since the last billing, in
// the order posted, whatever transaction file it sits in. POSTING.LOG in the
// data folder; one 131-byte record per posted transaction:
//   offset  0, 12 bytes  the transaction file's bare DOS name ("MARCH.TRN"),
//                        blank-padded
//   offset 12,  2 bytes  its record number there, 16-bit little-endian
//   offset 14, 117 bytes the transaction record as posted
// No header, no separators. Posting and reversal write it in the same
// commit as the files it describes; a billing closes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/codec.h"
#include "common/record_file.h"
#include "common/transaction_file.h"

namespace relk {

inline constexpr std::string_view kPostingLogName = "POSTING.LOG";
inline constexpr size_t kPostingLogRecordLength = 131;

namespace posting_log_layout {
inline constexpr TextField FILE{0, 12};
inline constexpr IntField RECORD{12};
inline constexpr TextField TRANSACTION{14, 117};
static_assert(TRANSACTION.offset + TRANSACTION.width == kPostingLogRecordLength);
}  // namespace posting_log_layout

struct PostingLogEntry {
  std::string file;         // bare DOS name, trimmed
  int record = 0;           // record number in that file
  std::string transaction;  // the 117 bytes as posted

  TransactionRecord Transaction() const { return DecodeTransaction(transaction); }
};

std::string EncodePostingLogEntry(const PostingLogEntry& e);    // 131 bytes
PostingLogEntry DecodePostingLogEntry(std::string_view bytes);  // 131 bytes

// The bare DOS name of a full data file name (the data prefix cut off).
std::string BareFileName(std::string_view fullName);

struct [[nodiscard]] PostingLogRead {
  bool ok = false;
  std::string error;  // a damaged log (not a whole number of records), unreadable
  RecordSet entries{kPostingLogRecordLength};  // a missing log is empty
  int Count() const { return entries.Count(); }
  PostingLogEntry Entry(int n) const { return DecodePostingLogEntry(entries.Get(n)); }
};
// The log of the data folder of prefix (prefix + POSTING.LOG).
PostingLogRead ReadPostingLog(const FileSystem& fs, std::string_view prefix);

}  // namespace relk
