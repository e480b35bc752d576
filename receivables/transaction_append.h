// Saving an entered transaction: appended to its transaction file and synced
// before the entry screen goes on; and the repair of a torn append (a crash
// during an append leaves a partial last record), done when the program
// opens a transaction file.
#pragma once

#include <string>
#include <string_view>

#include "common/transaction_file.h"
#include "platform/filesystem.h"

namespace relk {

enum class AppendStatus {
  kOk,
  kFull,    // the file holds 32 767 records already
  kFailed,  // the write or the sync failed (error)
};
struct [[nodiscard]] AppendResult {
  AppendStatus status = AppendStatus::kFailed;
  int record = 0;  // kOk: the new record's number (its TRANSID)
  std::string error;
  explicit operator bool() const { return status == AppendStatus::kOk; }
};
// The message for kFull or kFailed.
std::string AppendProblem(const AppendResult& r, std::string_view fullName);

// Appends t as record count + 1 with TRANSID = that number, and syncs the
// file (and, for a file it creates, its folder). A partial last record left
// by a torn append is written over.
AppendResult AppendTransaction(FileSystem& fs, std::string_view fullName, TransactionRecord t);

// Rewrites record n of the file in place and syncs it (the change or the
// delete mark of an unposted transaction). false, with nothing written,
// when the stored record is posted, n is not in the file or a step fails.
[[nodiscard]] bool RewriteTransaction(FileSystem& fs, std::string_view fullName, int n,
                                      const TransactionRecord& t);

struct [[nodiscard]] TornAppendRepair {
  bool ok = true;    // false: the file could not be read or cut back (error)
  bool cut = false;  // a partial last record was cut off
  uint64_t bytesCut = 0;
  int records = 0;      // whole records kept
  std::string message;  // for the screen when cut or failed, else ""
  std::string error;
};
// When the file's length is not a whole number of 117-byte records, cuts
// the partial last record off (through the atomic rewrite). A missing file
// is left alone (ok, nothing cut).
TornAppendRepair RepairTornAppend(FileSystem& fs, std::string_view fullName);

}  // namespace relk
