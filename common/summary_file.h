// SUMMARY.CAT: exactly 23 summary categories of 29 bytes, numbered 1 to 23.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/filesystem.h"

namespace relk {

inline constexpr std::string_view kSummaryFileName = "SUMMARY.CAT";
inline constexpr size_t kSummaryRecordLength = 29;
inline constexpr int kSummaryCount = 23;

struct SummaryCatRecord {
  std::string SUMNAME;  // 20
  double SUMAMOUNT = 0;
  std::string SUMSTATUS;  // "N" not used, "U" used

  // The first character is neither a blank nor a zero byte.
  bool IsDefined() const;
  bool IsInUse() const { return SUMSTATUS == "U" || SUMAMOUNT != 0; }
};

// Numbers 1, 7, 8, 21, 22 and 23: names cannot change.
bool IsRestrictedSummary(int number);
// Can a category of this summary category be charged by the billing (an
// automatic charge or a customer's plan)? A charge (7 to 20) or a service
// charge (22).
inline bool IsBillableChargeSummary(int number) {
  return (number >= 7 && number <= 20) || number == 22;
}

SummaryCatRecord DecodeSummaryCat(std::string_view bytes);  // 29 bytes
std::string EncodeSummaryCat(const SummaryCatRecord& r);

// Entry i holds summary category i + 1.
using SummaryTable = std::array<SummaryCatRecord, kSummaryCount>;

// The table of a new file: the six predefined names, amounts 0, status "N".
SummaryTable DefaultSummaryTable();
// Loads records 1 to 23; an absent record (missing or short file) reads as
// 29 zero bytes. Never creates the file. exists tells whether it was there.
SummaryTable LoadSummaryTable(const FileSystem& fs, std::string_view fullName,
                              bool* exists = nullptr);
// Writes all 23 records through a temporary file and an atomic rename.
bool SaveSummaryTable(FileSystem& fs, std::string_view fullName, const SummaryTable& table);

}  // namespace relk
