// What one run of RELK keeps from its main menu to its end. The reports
// menu receives it with the Context.
#pragma once

#include <array>
#include <string>

#include "common/summary_file.h"

namespace relk {

struct RelkState {
  // The summary category titles and totals the reports menu read last. They
  // stay as they were when SUMMARY.CAT has gone by a later entry.
  std::array<std::string, kSummaryCount> summaryTitles;
  std::array<double, kSummaryCount> summaryAmounts{};
};

}  // namespace relk
