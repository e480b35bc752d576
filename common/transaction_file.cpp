/*
 * Converts transactions between stored bytes and TransactionRecord, and gives two ways to reach
 * them. ReadTransactionFile takes in a whole file and refuses one with a partial last record.
 * TransactionFile works by record number through RecordFile, whose rounded count accepts such a
 * tail: a length of 2.6 records counts as 3.
 */
#include "common/transaction_file.h"

#include "common/codec.h"

namespace relk {
namespace trn = transaction_layout;

TransactionRecord DecodeTransaction(std::string_view b) {
  TransactionRecord r;
  r.TID = Get(b, trn::TID);
  r.TDATE = Get(b, trn::TDATE);
  r.TRANSID = Get(b, trn::TRANSID);
  r.DESCR = Get(b, trn::DESCR);
  r.COMMENT = Get(b, trn::COMMENT);
  r.TOTAL = Get(b, trn::TOTAL);
  r.SALESTAX = Get(b, trn::SALESTAX);
  r.SUMMARYNO = Get(b, trn::SUMMARYNO);
  r.QUANTITY = Get(b, trn::QUANTITY);
  r.TRANSCAT = Get(b, trn::TRANSCAT);
  r.POSTED = Get(b, trn::POSTED);
  r.BILLED = Get(b, trn::BILLED);
  r.DELETED = Get(b, trn::DELETED);
  return r;
}

std::string EncodeTransaction(const TransactionRecord& r) {
  // Starting from blanks means that a byte no field covers is stored as a blank.
  std::string b(kTransactionRecordLength, ' ');
  Put(b, trn::TID, r.TID);
  Put(b, trn::TDATE, r.TDATE);
  Put(b, trn::TRANSID, r.TRANSID);
  Put(b, trn::DESCR, r.DESCR);
  Put(b, trn::COMMENT, r.COMMENT);
  Put(b, trn::TOTAL, r.TOTAL);
  Put(b, trn::SALESTAX, r.SALESTAX);
  Put(b, trn::SUMMARYNO, r.SUMMARYNO);
  Put(b, trn::QUANTITY, r.QUANTITY);
  Put(b, trn::TRANSCAT, r.TRANSCAT);
  Put(b, trn::POSTED, r.POSTED);
  Put(b, trn::BILLED, r.BILLED);
  Put(b, trn::DELETED, r.DELETED);
  return b;
}

// The character 0 marks a flag as set. Later tests override earlier ones, so deleted wins over
// billed and billed over posted: POSTED and BILLED both 0 give B.
char StatusLetter(const TransactionRecord& t) {
  char s = 'U';
  if (t.POSTED == "0") s = 'P';
  if (t.BILLED == "0") s = 'B';
  if (t.DELETED == "0") s = 'D';
  return s;
}

TransactionFileRead ReadTransactionFile(const FileSystem& fs, std::string_view fullName,
                                        IfAbsent absent) {
  using State = TransactionFileState;
  TransactionFileRead r;
  const std::string name(fullName);
  r.present = fs.Present(fullName);
  if (!r.present && absent == IfAbsent::kEmpty) {
    r.state = State::kOk;
    return r;
  }
  ReadAllResult all = ReadWholeRecords(fs, fullName, kTransactionRecordLength);
  if (all.state == FileState::kMissing) {
    // ReadWholeRecords reports one state for both cases; the earlier Present call tells a file
    // that cannot be opened from one that is not there.
    r.state = r.present ? State::kUnreadable : State::kAbsent;
    r.error = name + " cannot be read";
  } else if (all.partialTail) {
    // Must be tested by itself: a partial tail comes back with state kOk and no records, and would
    // otherwise pass for an empty file.
    r.state = State::kPartial;
    r.error = name + " ends in a partial record: open it for entry to have it cut back";
  } else if (all.state == FileState::kTooLarge) {
    r.state = State::kTooLarge;
    r.error = name + " holds more than 32767 records";
  } else {
    r.state = State::kOk;
    r.records = std::move(all.records);
  }
  return r;
}

// The encoded default record serves as the blank: its size sets the record length and its bytes
// fill up a partial last record.
TransactionFile::TransactionFile(FileSystem& fs, std::string fullName)
    : file_(fs, std::move(fullName), EncodeTransaction(TransactionRecord{})) {}

CountResult TransactionFile::Count() const {
  return file_.Count();
}

CountResult TransactionFile::CountCreating() {
  return file_.CountCreating();
}

std::optional<TransactionRecord> TransactionFile::Read(int n) const {
  auto bytes = file_.Read(n);
  if (!bytes) return std::nullopt;
  return DecodeTransaction(*bytes);
}

bool TransactionFile::Write(int n, const TransactionRecord& r) {
  return file_.Write(n, EncodeTransaction(r));
}

}  // namespace relk
