/*
 * Gathers one customer's transactions from two sources, the posting log and a single transaction
 * file, into lines of one shape. Both scans compare IDs with blanks removed and take a status from
 * the decoded record. TransactionsOfAccount joins them and uses the pair of file name and record
 * number to keep a transaction found in both from showing twice.
 */
#include "receivables/account_inquiry.h"

#include <set>
#include <utility>

#include "common/codec.h"

namespace relk {

std::vector<AccountLine> LoggedTransactionsOf(const RecordSet& log, std::string_view id) {
  std::vector<AccountLine> out;
  const std::string key = RemoveBlanks(id);
  for (int i = 1; i <= log.Count(); ++i) {
    std::string_view e = log.Get(i);
    // The ID is compared on the raw bytes, so only matching entries are decoded.
    if (RemoveBlanks(e.substr(posting_log_layout::TRANSACTION.offset, 12)) != key) continue;
    PostingLogEntry entry = DecodePostingLogEntry(e);
    AccountLine line;
    line.file = entry.file;
    line.record = entry.record;
    line.t = entry.Transaction();
    line.status = StatusLetter(line.t);
    out.push_back(std::move(line));
  }
  return out;
}

std::vector<AccountLine> FileTransactionsOf(const RecordSet& file, std::string_view fileName,
                                            std::string_view id) {
  std::vector<AccountLine> out;
  const std::string key = RemoveBlanks(id);
  // The bare name is what makes these lines comparable with the file names held in the log
  // entries.
  const std::string bare = BareFileName(fileName);
  for (int i = 1; i <= file.Count(); ++i) {
    std::string_view rec = file.Get(i);
    if (RemoveBlanks(rec.substr(0, 12)) != key) continue;
    AccountLine line;
    line.file = bare;
    line.record = i;
    line.t = DecodeTransaction(rec);
    line.status = StatusLetter(line.t);
    out.push_back(std::move(line));
  }
  return out;
}

AccountTransactions TransactionsOfAccount(const FileSystem& fs, std::string_view fileName,
                                          const RecordSet& log, std::string_view id) {
  AccountTransactions r;
  // The file is read before the log is searched, so a failed read returns the error with no lines,
  // not a list holding the log's half alone.
  TransactionFileRead file = ReadTransactionFile(fs, fileName);
  if (!file.ok()) {
    r.error = std::move(file.error);
    return r;
  }
  r.lines = LoggedTransactionsOf(log, id);
  std::set<std::pair<std::string, int>> inLog;
  for (const AccountLine& l : r.lines) inLog.insert({l.file, l.record});
  for (AccountLine& l : FileTransactionsOf(file.records, fileName, id))
    if (!inLog.count({l.file, l.record})) r.lines.push_back(std::move(l));
  return r;
}

}  // namespace relk
