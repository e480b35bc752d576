#include "receivables/statements.h"

#include <algorithm>

#include "common/numbers.h"

namespace relk {

std::string FormatStatement(const SystemRecord&, const StatementData&) {
  return "\f";
}

std::string StatementsBetween(std::string_view, int, int) {
  return {};
}

double MinimumPayment(const SystemRecord& sys, double owed) {
  if (owed <= 0) return 0;
  return std::min(owed, std::max(sys.MINPAYAMOUNT, RoundToCents(sys.MINPAYFACTOR * owed)));
}

bool PrintsStatements(const SystemRecord& sys) {
  return sys.STMTFORMAT != "X";
}

}  // namespace relk
