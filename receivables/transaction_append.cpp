#include "receivables/transaction_append.h"

#include "common/record_file.h"

namespace relk {

std::string AppendProblem(const AppendResult& r, std::string_view fullName) {
  switch (r.status) {
    case AppendStatus::kOk:
      return "";
    case AppendStatus::kFull:
      return std::string(fullName) + " holds 32767 transactions and takes no more";
    case AppendStatus::kFailed:
      return "The transaction was not saved: " +
             (r.error.empty() ? std::string(fullName) : r.error);
  }
  return "";
}

AppendResult AppendTransaction(FileSystem& fs, std::string_view fullName, TransactionRecord t) {
  AppendResult r;
  const bool existed = fs.Present(fullName);
  std::optional<uint64_t> length = fs.LengthForAppend(fullName);
  if (!length) {
    r.error = fs.LastError();
    return r;
  }
  // A file made for this save is on disk only once its folder is synced;
  // until then a power cut could take the synced record with it.
  if (!existed && !fs.SyncHostFolder(fs.HostPath(fullName).parent_path())) {
    r.error = fs.LastError();
    return r;
  }
  // Whole records only: a partial last record (a torn append) is written
  // over by the new one.
  const uint64_t whole = *length / kTransactionRecordLength;
  if (whole >= static_cast<uint64_t>(kMaxRecords)) {
    r.status = AppendStatus::kFull;
    return r;
  }
  const int n = static_cast<int>(whole) + 1;
  t.TRANSID = static_cast<int16_t>(n);
  std::string bytes = EncodeTransaction(t);
  // The write syncs the file before it returns.
  if (!fs.WriteAt(fullName, whole * kTransactionRecordLength, bytes)) {
    r.error = fs.LastError();
    return r;
  }
  r.status = AppendStatus::kOk;
  r.record = n;
  return r;
}

bool RewriteTransaction(FileSystem& fs, std::string_view fullName, int n,
                        const TransactionRecord& t) {
  if (n < 1 || n > kMaxRecords) return false;
  std::optional<uint64_t> length = fs.Length(fullName);
  if (!length || static_cast<uint64_t>(n) * kTransactionRecordLength > *length) return false;
  // A posted transaction is never changed: it is corrected by its reversal.
  const uint64_t offset = static_cast<uint64_t>(n - 1) * kTransactionRecordLength;
  std::optional<std::string> stored = fs.ReadAt(fullName, offset, kTransactionRecordLength);
  if (!stored || stored->size() != kTransactionRecordLength) return false;
  if ((*stored)[transaction_layout::POSTED.offset] == '0') return false;
  // The write syncs the file before it returns.
  return fs.WriteAt(fullName, static_cast<uint64_t>(n - 1) * kTransactionRecordLength,
                    EncodeTransaction(t));
}

TornAppendRepair RepairTornAppend(FileSystem& fs, std::string_view fullName) {
  TornAppendRepair r;
  if (!fs.Present(fullName)) return r;
  std::optional<uint64_t> length = fs.Length(fullName);
  if (!length) {
    r.ok = false;
    r.error = fs.LastError();
    r.message = std::string(fullName) + " cannot be opened";
    return r;
  }
  const uint64_t tail = *length % kTransactionRecordLength;
  // Capped at 32768, one above the limit, so the int cannot overflow and an overlong file still
  // differs from a full one.
  r.records = static_cast<int>(std::min<uint64_t>(*length / kTransactionRecordLength,
                                                  static_cast<uint64_t>(kMaxRecords) + 1));
  if (tail == 0) return r;
  std::optional<std::string> bytes = fs.ReadAt(fullName, 0, *length - tail);
  // A short read counts as a failure, because replacing the file with fewer bytes would lose whole
  // records.
  if (!bytes || bytes->size() != *length - tail || !fs.ReplaceWhole(fullName, *bytes)) {
    r.ok = false;
    r.error = fs.LastError();
    r.message =
        std::string(fullName) + " ends in a partial record that could not be cut off: " + r.error;
    return r;
  }
  r.cut = true;
  r.bytesCut = tail;
  r.message = "Partial record of " + std::to_string(tail) +
              " bytes from an interrupted save cut off; " + std::to_string(r.records) + " kept";
  return r;
}

}  // namespace relk
