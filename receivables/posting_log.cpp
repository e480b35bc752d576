#include "receivables/posting_log.h"

#include <utility>

#include "receivables/optional_file.h"

namespace relk {

std::string EncodePostingLogEntry(const PostingLogEntry& e) {
  namespace L = posting_log_layout;
  std::string b(kPostingLogRecordLength, ' ');
  Put(b, L::FILE, e.file);
  Put(b, L::RECORD, static_cast<int16_t>(e.record));
  std::string t = e.transaction;
  t.resize(kTransactionRecordLength, ' ');
  b.replace(L::TRANSACTION.offset, L::TRANSACTION.width, t);
  return b;
}

PostingLogEntry DecodePostingLogEntry(std::string_view b) {
  namespace L = posting_log_layout;
  PostingLogEntry e;
  e.file = TrimBlanks(Get(b, L::FILE));
  e.record = Get(b, L::RECORD);
  e.transaction = Get(b, L::TRANSACTION);
  return e;
}

std::string BareFileName(std::string_view fullName) {
  size_t cut = fullName.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? fullName : fullName.substr(cut + 1));
}

PostingLogRead ReadPostingLog(const FileSystem& fs, std::string_view prefix) {
  PostingLogRead r;
  const std::string name = std::string(prefix) + std::string(kPostingLogName);
  // The log is not numbered by 16-bit record numbers, so it may hold more
  // than 32 767 entries (a period posted from several files): it is read
  // without that limit.
  OptionalFile file = ReadIfPresent(fs, name);
  if (!file.ok()) {
    r.error = file.error;
    return r;
  }
  if (file.bytes.size() % kPostingLogRecordLength != 0) {
    r.error = name + " is damaged: its length is not a whole number of records";
    return r;
  }
  r.entries = RecordSet(kPostingLogRecordLength, std::move(file.bytes));
  r.ok = true;
  return r;
}

}  // namespace relk
