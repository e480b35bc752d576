// TRANS.CAT: the transaction categories, one 201-byte record each; the
// category number is the record number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/record_file.h"

namespace relk {

inline constexpr std::string_view kTransCatFileName = "TRANS.CAT";
inline constexpr size_t kTransCatRecordLength = 201;

struct TransCatRecord {
  std::string TITLE;  // 30; "*" first marks a placeholder
  double FACTOR = 0;
  std::string TAXABLE;   // "Y" / "N"
  std::string AUTOBILL;  // "Y" / "N"
  std::string BILLTO;    // 12, customer ID without blanks
  std::string SUMNO;     // 3, digits as text: "7  " or " 7 "
  float USED = 0;
  double TOTAL = 0;
  double QUANTITY = 0;
  std::string ACTIVE;  // "A" live, "D" deleted
  std::string BILLED;  // "0" billed, else not billed
  int16_t AUTODATE = 0;
  // bytes 79..200 reserved: written as 122 blanks

  bool IsPlaceholder() const { return !TITLE.empty() && TITLE[0] == '*'; }
  bool HasActiveData() const { return TOTAL != 0 || QUANTITY != 0; }
  bool IsDeleted() const { return ACTIVE == "D"; }
  bool IsBilled() const { return BILLED == "0"; }
  // SUMNO as a number, from either stored form.
  int SummaryNumber() const;
  // AUTODATE with the range correction: below 0 or above 27 reads as 1.
  int16_t BillingDay() const;

  // The placeholder written by block creation.
  static TransCatRecord Placeholder();
};

TransCatRecord DecodeTransCat(std::string_view bytes);  // 201 bytes
std::string EncodeTransCat(const TransCatRecord& r);

class TransCatFile {
 public:
  TransCatFile(FileSystem& fs, std::string fullName);
  CountResult Count() const;
  CountResult CountCreating();
  std::optional<TransCatRecord> Read(int n) const;
  bool Write(int n, const TransCatRecord& r);
  RecordFile& Records() { return file_; }

 private:
  RecordFile file_;
};

}  // namespace relk
