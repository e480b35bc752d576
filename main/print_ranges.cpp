#include "main/print_ranges.h"

namespace relk {

std::optional<PrintRanges> TransactionRangeScreen(Context&, const ReportContext& rc,
                                                  int recordCount) {
  return PrintRanges{1, recordCount, rc.firstId, rc.lastId, 1, 23, 1, rc.categoryCount};
}

std::optional<std::pair<int, int>> CategoryRangeScreen(Context&, const ReportContext& rc) {
  return std::pair{1, rc.categoryCount};
}

std::optional<std::pair<std::string, std::string>> IdRangePrompts(Context&,
                                                                  const ReportContext& rc) {
  return std::pair{rc.firstId, rc.lastId};
}

bool IdInRange(std::string_view id, std::string_view start, std::string_view end) {
  return start <= id && id <= end;
}

}  // namespace relk
