// Billing register files (.REG, text lines) and billing summary files (.BSM
// and RELK.SUM, 184-byte records of 23 totals).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/summary_file.h"
#include "platform/filesystem.h"

namespace relk {

inline constexpr size_t kBillingSummaryRecordLength = 184;
inline constexpr size_t kRegisterRecordLength = 60;  // for the picker's count only
inline constexpr std::string_view kYearToDateFileName = "RELK.SUM";

struct BillingSummaryRecord {
  std::array<double, kSummaryCount> totals{};  // totals[i - 1]: summary category i
};

BillingSummaryRecord DecodeBillingSummary(std::string_view bytes);  // 184 bytes
std::string EncodeBillingSummary(const BillingSummaryRecord& r);

// Record 1 of a billing summary file. The file is opened for fixed-record
// access, which creates it empty when missing; a file shorter than one
// record gives zeros. nullopt when it cannot be opened or created.
std::optional<BillingSummaryRecord> ReadBillingSummary(FileSystem& fs, std::string_view fullName);

struct BillingRegisterLine {
  std::string text;     // as stored, without CR LF
  double previous = 0;  // columns 35..44
  double payments = 0;  // 46..55
  double charges = 0;   // 57..66
  double billed = 0;    // 68..77
};

BillingRegisterLine ParseRegisterLine(std::string_view line);
// All lines of a register file; nullopt when it cannot be read.
std::optional<std::vector<BillingRegisterLine>> ReadRegisterLines(const FileSystem& fs,
                                                                  std::string_view fullName);

}  // namespace relk
