/*
 * Compares the year of a date with that of the last billing and, when it is later, looks for the
 * closed summary of the billing's year. Both years are widened to four digits first, which keeps
 * their order across the century.
 */
#include "receivables/year_check.h"

#include "receivables/year_end.h"

namespace relk {

std::optional<int> FullYearOf(std::string_view yymmdd) {
  if (yymmdd.size() < 2 || yymmdd[0] < '0' || yymmdd[0] > '9' || yymmdd[1] < '0' || yymmdd[1] > '9')
    return std::nullopt;
  const int yy = (yymmdd[0] - '0') * 10 + (yymmdd[1] - '0');
  // 99 becomes 1999 and 00 becomes 2000, so a posting of 000105 counts as later than a billing of
  // 991215.
  return yy < 80 ? 2000 + yy : 1900 + yy;
}

std::optional<std::string> UnclosedYearBefore(const FileSystem& fs, std::string_view prefix,
                                              const BillingHistory& history,
                                              std::string_view yymmdd) {
  const std::optional<HistoryEntry> last = history.LastBilling();
  if (!last) return std::nullopt;
  const std::optional<int> billed = FullYearOf(last->date);
  const std::optional<int> dated = FullYearOf(yymmdd);
  if (!billed || !dated || *dated <= *billed) return std::nullopt;
  const std::string yy = last->date.substr(0, 2);
  // The presence of the file is the whole test; its contents are not read.
  if (fs.Present(ClosedSummaryName(prefix, yy))) return std::nullopt;
  return yy;
}

std::string UnclosedYearQuestion(std::string_view yy) {
  return "The Year " + std::string(yy) + " Is Not Closed (Menu Option 7). Go On (Y or N): ";
}

}  // namespace relk
