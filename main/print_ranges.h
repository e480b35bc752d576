// The print range screens: the bounds a transaction report covers, the
// category range of the transaction categories report, and the ID range of
// the master listing. Bounds start from their defaults each time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/context.h"
#include "main/report_output.h"

namespace relk {

struct PrintRanges {
  int startRecord, endRecord;      // TRANSID bounds
  std::string startId, endId;      // 12 characters each, compared as stored
  int startSummary, endSummary;    // 1..23
  int startCategory, endCategory;  // 1..category count
};

// "SELECT TRANSACTION PRINT RANGES" for a file of recordCount records. A
// value outside its range is dropped. nullopt on Escape at the line prompt.
std::optional<PrintRanges> TransactionRangeScreen(Context& ctx, const ReportContext& rc,
                                                  int recordCount);

// "SELECT TRANSACTION CATEGORY PRINT RANGE": start and end category, values
// outside the range corrected. nullopt on Escape at the line prompt.
std::optional<std::pair<int, int>> CategoryRangeScreen(Context& ctx, const ReportContext& rc);

// The starting and ending ID of the master listing; entered IDs only narrow
// the file's own range. nullopt on Escape at either prompt.
std::optional<std::pair<std::string, std::string>> IdRangePrompts(Context& ctx,
                                                                  const ReportContext& rc);

// Does id lie between start and end? All three compared as 12-character
// texts, character code by character code, blanks included.
bool IdInRange(std::string_view id, std::string_view start, std::string_view end);

}  // namespace relk
