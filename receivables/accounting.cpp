#include "receivables/accounting.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "common/codec.h"
#include "common/numbers.h"

namespace relk {

bool IsChargeSummary(int n) {
  return n >= 7 && n <= 22;
}

bool IsPaymentOrCredit(int n) {
  return n == 1 || n == 6 || n == 23;
}

bool IsIncomeSide(int n) {
  return n >= 2 && n <= 5;
}

bool NeedsNoName(int n) {
  return n == 7 || n == 8 || n == 21 || n == 22 || n == 23;
}

namespace {

// -v, with a zero kept as +0 (so a stored zero is eight zero bytes).
double Negated(double v) {
  return v == 0 ? 0.0 : -v;
}

// A one-character flag field.
std::string Flag(char c) {
  return std::string(1, c);
}

int WholeNumberOf(float v) {
  if (!std::isfinite(v)) return -1;
  auto n = RealToInt(static_cast<double>(v));
  return n ? *n : -1;
}

}  // namespace

int SummaryNumberOf(const TransactionRecord& t) {
  return WholeNumberOf(t.SUMMARYNO);
}

int CategoryNumberOf(const TransactionRecord& t) {
  return WholeNumberOf(t.TRANSCAT);
}

CategoryChoice CheckCategoryChoice(int n, int count, const TransCatRecord* category) {
  if (n == 0) return CategoryChoice::kNone;
  if (n < 0 || n > count || category == nullptr) return CategoryChoice::kOutOfRange;
  if (category->IsPlaceholder()) return CategoryChoice::kPlaceholder;
  if (category->IsDeleted()) return CategoryChoice::kDeleted;
  return CategoryChoice::kOk;
}

SummaryChoice CheckSummaryChoice(int n, const SummaryTable& table) {
  if (n < 1 || n > kSummaryCount) return SummaryChoice::kOutOfRange;
  if (IsIncomeSide(n)) return SummaryChoice::kIncomeSide;
  if (!NeedsNoName(n) && !table[n - 1].IsDefined()) return SummaryChoice::kUndefined;
  return SummaryChoice::kOk;
}

double CategoryAmount(double factor, double quantity) {
  return RoundToCents(factor * quantity);
}

double OfferedAmount(double factor, double quantity) {
  return std::fabs(CategoryAmount(factor, quantity));
}

bool TaxApplies(int n, const TransCatRecord* category, const CustomerRecord& customer) {
  bool taxableSummary = (n >= 7 && n <= 20) || n == 22;
  return taxableSummary && category != nullptr && category->TAXABLE == "Y" && !customer.IsExempt();
}

double SalesTaxFor(double total, int n, const TransCatRecord* category,
                   const CustomerRecord& customer, double taxRate) {
  if (!TaxApplies(n, category, customer)) return 0;
  return RoundToCents(total * taxRate);
}

TransactionRecord MakeTransaction(const EntryValues& v) {
  TransactionRecord t;
  t.TID = PadTo(v.tid, 12);
  t.TDATE = PadTo(v.date, 8);
  t.TRANSID = 0;
  t.DESCR = PadTo(v.descr, 30);
  t.COMMENT = PadTo(v.comment, 30);
  const bool negative = IsPaymentOrCredit(v.summaryNo);
  const double total = RoundToCents(v.amount);
  const double tax = RoundToCents(v.salesTax);
  t.TOTAL = negative ? Negated(total) : total;
  t.SALESTAX = negative ? Negated(tax) : tax;
  t.SUMMARYNO = static_cast<float>(v.summaryNo);
  t.QUANTITY = v.quantity;
  t.TRANSCAT = static_cast<float>(v.transCat);
  t.POSTED = Flag('1');
  t.BILLED = Flag('1');
  t.DELETED = Flag('1');
  return t;
}

EntryValues EntryValuesOf(const TransactionRecord& t) {
  EntryValues v;
  v.tid = t.TID;
  v.date = TrimBlanks(t.TDATE);
  v.transCat = CategoryNumberOf(t);
  v.summaryNo = SummaryNumberOf(t);
  const bool negative = IsPaymentOrCredit(v.summaryNo);
  v.quantity = t.QUANTITY;
  v.amount = negative ? Negated(t.TOTAL) : t.TOTAL;
  v.salesTax = negative ? Negated(t.SALESTAX) : t.SALESTAX;
  v.descr = TrimRight(t.DESCR);
  v.comment = TrimRight(t.COMMENT);
  return v;
}

std::optional<std::string> StoredDate(std::string_view shown, char dateFormat) {
  // Three groups of one or two digits, separated by anything else.
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int k = 0;
  size_t i = 0;
  std::string_view s = shown;
  while (i < s.size() && s[i] == ' ') ++i;
  for (; i < s.size() && k < 3;) {
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      if (digits[k] == 2) return std::nullopt;
      parts[k] = parts[k] * 10 + (s[i] - '0');
      ++digits[k];
      ++i;
    } else {
      if (digits[k] == 0) return std::nullopt;
      ++k;
      ++i;
    }
  }
  while (i < s.size() && s[i] == ' ') ++i;
  if (i != s.size() || k != 2 || digits[2] != 2) return std::nullopt;
  int month = dateFormat == 'A' ? parts[0] : parts[1];
  int day = dateFormat == 'A' ? parts[1] : parts[0];
  int year = parts[2];
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return std::nullopt;
  // Two-digit years: every fourth one is a leap year (1904 to 2096).
  if (month == 2 && day == 29 && year % 4 != 0) return std::nullopt;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", year, month, day);
  return std::string(buf, 6);
}

SummaryEffect SummaryRuleOf(const TransactionRecord& t) {
  SummaryEffect e;
  const int n = SummaryNumberOf(t);
  if (n < 1 || n > kSummaryCount) return e;
  auto add = [&e](int category, double amount) { e.parts[e.count++] = {category, amount}; };
  add(n, t.TOTAL);
  if (t.SALESTAX != 0) {
    add(21, t.SALESTAX);
    add(4, -t.SALESTAX);
  }
  if (n >= 7 && n <= 20) {
    add(t.SALESTAX != 0 ? 2 : 3, -t.TOTAL);
  } else if (n == 21) {
    add(4, -t.TOTAL);
  } else if (n == 22) {
    add(5, -t.TOTAL);
  }
  return e;
}

void AddSummaryRule(const TransactionRecord& t, SummaryAmounts& totals) {
  SummaryEffect e = SummaryRuleOf(t);
  for (int i = 0; i < e.count; ++i) {
    double& v = totals[e.parts[i].summaryNo - 1];
    v = RoundToCents(v + e.parts[i].amount);
  }
}

double OwedBy(const CustomerRecord& c) {
  return RoundToCents(c.OwedSum());
}

double UnpaidOfLastStatement(const CustomerRecord& c) {
  return RoundToCents(std::max(0.0, std::min(c.PASTDUE + c.BALANCE, OwedBy(c))));
}

double PreviousBalance(const CustomerRecord& c) {
  return RoundToCents(c.PASTDUE + c.BALANCE + c.PAYMENTS);
}

void ApplyToCustomer(const TransactionRecord& t, CustomerRecord& c, char dateFormat) {
  const int n = SummaryNumberOf(t);
  const double amount = RoundToCents(t.TOTAL + t.SALESTAX);
  if (IsChargeSummary(n)) {
    c.CHARGES = RoundToCents(c.CHARGES + amount);
    c.YTD = RoundToCents(c.YTD + amount);
    return;
  }
  if (!IsPaymentOrCredit(n)) return;
  const double a = -amount;
  c.PAYMENTS = RoundToCents(c.PAYMENTS + a);
  double rest = a;
  if (rest > 0 && c.PASTDUE > 0) {
    double offPastDue = std::min(rest, c.PASTDUE);
    c.PASTDUE = RoundToCents(c.PASTDUE - offPastDue);
    rest = RoundToCents(rest - offPastDue);
  }
  c.BALANCE = RoundToCents(c.BALANCE - rest);
  if (n == 1 && a > 0) {
    c.LASTAMT = a;
    c.CKNO = PadTo(TrimBlanks(t.COMMENT).substr(0, 7), 7);
    c.CKDATE = PadTo(DateText(t.TDATE, dateFormat), 8);
  }
}

void ApplyToCategory(const TransactionRecord& t, TransCatRecord& cat, UseCount use) {
  cat.USED = static_cast<float>(cat.USED + static_cast<int>(use));
  cat.TOTAL = RoundToCents(cat.TOTAL + t.TOTAL);
  cat.QUANTITY = RoundToCents(cat.QUANTITY + t.QUANTITY);
}

void ApplyToSummary(const TransactionRecord& t, SummaryTable& table) {
  SummaryEffect e = SummaryRuleOf(t);
  for (int i = 0; i < e.count; ++i) {
    SummaryCatRecord& s = table[e.parts[i].summaryNo - 1];
    s.SUMAMOUNT = RoundToCents(s.SUMAMOUNT + e.parts[i].amount);
    s.SUMSTATUS = Flag('U');
  }
}

std::string ReversalComment(std::string_view fileName, int transId) {
  return "REVERSES " + TrimBlanks(fileName) + " #" + std::to_string(transId);
}

TransactionRecord ReversalOf(const TransactionRecord& t, std::string_view fileName,
                             std::string_view date) {
  TransactionRecord r = t;
  r.TDATE = PadTo(date, 8);
  r.TRANSID = 0;
  r.DESCR = PadTo("REVERSAL", 30);
  r.COMMENT = PadTo(ReversalComment(fileName, t.TRANSID), 30);
  r.TOTAL = Negated(t.TOTAL);
  r.SALESTAX = Negated(t.SALESTAX);
  r.QUANTITY = Negated(t.QUANTITY);
  r.POSTED = Flag('0');
  r.BILLED = Flag('1');
  r.DELETED = Flag('1');
  return r;
}

bool IsReversal(const TransactionRecord& t) {
  return TrimBlanks(t.DESCR) == "REVERSAL" && TrimBlanks(t.COMMENT).rfind("REVERSES ", 0) == 0;
}

}  // namespace relk
