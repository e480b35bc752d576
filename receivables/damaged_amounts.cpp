/*
 * Tests amounts for damage and words the message that names the record at fault. One test of a
 * single number underlies the checks of whole records and of the ledgers a posting would touch.
 * The functions change nothing and report damage as text, with "" meaning none found.
 */
#include "receivables/damaged_amounts.h"

#include <cmath>

#include "common/codec.h"
#include "receivables/accounting.h"

namespace relk {

bool IsDamagedAmount(double v) {
  // The finite test is needed for a NaN, which compares false with any limit. The sign does not
  // matter: -1e11 is damaged, 99 999 999 999.99 is not.
  return !std::isfinite(v) || std::fabs(v) >= kDamagedMagnitude;
}

bool HasDamagedAmount(const TransactionRecord& t) {
  return IsDamagedAmount(t.TOTAL) || IsDamagedAmount(t.SALESTAX) || IsDamagedAmount(t.QUANTITY);
}

bool HasDamagedAmount(const CustomerRecord& c, bool withYtd) {
  return IsDamagedAmount(c.PASTDUE) || IsDamagedAmount(c.BALANCE) || IsDamagedAmount(c.CHARGES) ||
         IsDamagedAmount(c.PAYMENTS) || (withYtd && IsDamagedAmount(c.YTD));
}

std::string DamagedRecordText(std::string_view file, int record, std::string_view what) {
  std::string text = std::string(file) + " record " + std::to_string(record);
  if (!what.empty()) text += " (" + std::string(what) + ")";
  return text + " holds a damaged amount";
}

std::string DamagedCustomerText(const Ledgers& l, int n) {
  return DamagedRecordText(kCustomerFileName, n, TrimBlanks(l.Customer(n).TID));
}

// Checks customer, category and summary categories in that order and stops at the first damage. A
// customer not found or a category number out of range is passed over.
std::string DamageTouchedBy(const TransactionRecord& t, const Ledgers& l) {
  if (const int c = l.FindCustomer(t.TID); c > 0 && HasDamagedAmount(l.Customer(c), true))
    return DamagedCustomerText(l, c);
  if (const int n = CategoryNumberOf(t); n > 0 && n <= l.CategoryCount()) {
    const TransCatRecord cat = l.Category(n);
    if (IsDamagedAmount(cat.TOTAL) || IsDamagedAmount(cat.QUANTITY) ||
        IsDamagedAmount(static_cast<double>(cat.USED)))
      return DamagedRecordText(kTransCatFileName, n, TrimBlanks(cat.TITLE));
  }
  const SummaryEffect e = SummaryRuleOf(t);
  for (int i = 0; i < e.count; ++i) {
    const int s = e.parts[static_cast<size_t>(i)].summaryNo;
    // Summary category 3 is element 2.
    const SummaryCatRecord& rec = l.summary[static_cast<size_t>(s) - 1];
    if (IsDamagedAmount(rec.SUMAMOUNT))
      return DamagedRecordText(kSummaryFileName, s, TrimBlanks(rec.SUMNAME));
  }
  return "";
}

}  // namespace relk
