// Transaction data files (.TRN) and their sorted copies (.SRT): 117-byte
// records.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/codec.h"
#include "common/record_file.h"

namespace relk {

inline constexpr size_t kTransactionRecordLength = 117;

struct TransactionRecord {
  std::string TID;    // 12
  std::string TDATE;  // 8: YYMMDD and two blanks
  int16_t TRANSID = 0;
  std::string DESCR;    // 30
  std::string COMMENT;  // 30
  double TOTAL = 0;
  double SALESTAX = 0;
  float SUMMARYNO = 0;
  double QUANTITY = 0;
  float TRANSCAT = 0;
  std::string POSTED;   // "0" posted, "1" not
  std::string BILLED;   // "0" billed, "1" not
  std::string DELETED;  // "0" deleted, "1" not
};

TransactionRecord DecodeTransaction(std::string_view bytes);  // 117 bytes
std::string EncodeTransaction(const TransactionRecord& r);

// The status letter a transaction is listed with: "U" unposted, "P" posted, "B"
// billed, "D" deleted; the later flag that holds wins (deleted over billed
// over posted).
char StatusLetter(const TransactionRecord& t);

// The layout of a transaction record (.TRN and .SRT), for the codec and for
// readers that take a field from the raw record (the sort).
namespace transaction_layout {
inline constexpr size_t kTID = 0;
inline constexpr size_t kTDATE = 12;
inline constexpr size_t kTRANSID = 20;
inline constexpr TextField TID{kTID, 12};
inline constexpr TextField TDATE{kTDATE, 8};
inline constexpr IntField TRANSID{kTRANSID};
inline constexpr TextField DESCR{22, 30};
inline constexpr TextField COMMENT{52, 30};
inline constexpr DoubleField TOTAL{82};
inline constexpr DoubleField SALESTAX{90};
inline constexpr SingleField SUMMARYNO{98};
inline constexpr DoubleField QUANTITY{102};
inline constexpr SingleField TRANSCAT{110};
inline constexpr TextField POSTED{114, 1};
inline constexpr TextField BILLED{115, 1};
inline constexpr TextField DELETED{116, 1};
static_assert(DELETED.offset + DELETED.width == kTransactionRecordLength);
}  // namespace transaction_layout

// A transaction file read whole, for the work that takes a file as a whole
// (posting, reversal, the account inquiry, the marking of what a billing
// billed). Each refusal has one message, naming the file:
//   kAbsent, kUnreadable  "<name> cannot be read"
//   kPartial              "<name> ends in a partial record: open it for entry
//                          to have it cut back" (entry cuts off a torn append)
//   kTooLarge             "<name> holds more than 32767 records"
enum class TransactionFileState { kOk, kAbsent, kUnreadable, kPartial, kTooLarge };
enum class IfAbsent {
  kRefused,  // a missing file is refused (kAbsent)
  kEmpty,    // a missing file reads as no records (kOk, present false)
};
struct [[nodiscard]] TransactionFileRead {
  TransactionFileState state = TransactionFileState::kUnreadable;
  bool present = false;
  RecordSet records{kTransactionRecordLength};  // none unless kOk
  std::string error;                            // the message, unless kOk
  bool ok() const { return state == TransactionFileState::kOk; }
};
TransactionFileRead ReadTransactionFile(const FileSystem& fs, std::string_view fullName,
                                        IfAbsent absent = IfAbsent::kRefused);

class TransactionFile {
 public:
  TransactionFile(FileSystem& fs, std::string fullName);
  CountResult Count() const;
  CountResult CountCreating();
  std::optional<TransactionRecord> Read(int n) const;
  bool Write(int n, const TransactionRecord& r);
  RecordFile& Records() { return file_; }

 private:
  RecordFile file_;
};

}  // namespace relk
