/*
 * Turns typed values into signed records and works out what each record does to a customer, a
 * transaction category and the summary table. The summary number steers nearly everything: it
 * decides the stored sign, whether tax applies and which balances move. MakeTransaction stores
 * payments and credits as negative amounts, and ApplyToCustomer relies on that sign when it turns
 * them back. SummaryRuleOf is the one source of the summary changes, used both for running totals
 * and for the stored table. The functions keep no state between calls; results go into the return
 * value or the record passed in.
 */
#include "receivables/accounting.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/codec.h"
#include "common/numbers.h"
#include "receivables/billing_history.h"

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

// Gives -1 for a value that is not finite or that RealToInt cannot convert. As a summary number,
// -1 lies outside every range tested here, so such a record changes neither customer nor summary.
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
  // The null test must come before the record is looked at below; a number in range without a
  // record counts as out of range.
  if (n < 0 || n > count || category == nullptr) return CategoryChoice::kOutOfRange;
  if (category->IsPlaceholder()) return CategoryChoice::kPlaceholder;
  if (category->IsDeleted()) return CategoryChoice::kDeleted;
  return CategoryChoice::kOk;
}

SummaryChoice CheckSummaryChoice(int n, const SummaryTable& table) {
  // This range test also guards the index n - 1 into the table below.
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
  // 21 is left out because it is the sales tax itself, which is not taxed again.
  bool taxableSummary = (n >= 7 && n <= 20) || n == 22;
  return taxableSummary && category != nullptr && category->TAXABLE == "Y" && !customer.IsExempt();
}

namespace {

// total x rate to the cent, half a cent away from zero, with total taken
// to the cent and rate to five decimals, as integers: the binary product
// of 20.25 and 0.06 lies just below 1.215.
double TaxToTheCent(double total, double rate) {
  // 20.25 at 0.06 gives 2025 cents and 6000 units, a product of 12150000. Adding 50000 and
  // dividing by 100000 gives 122 cents, so 1.22.
  const double cents = std::round(total * 100);
  const double units = std::round(rate * 100000);
  // Beyond any amount a field holds the exact product is not needed.
  if (!std::isfinite(cents) || !std::isfinite(units) || std::fabs(cents) > 1e12 ||
      std::fabs(units) > 1e6)
    return RoundToCents(total * rate);
  // The limits above keep the product at or below 1e18, which a long long holds, and keep
  // infinities and NaN away from the integer casts.
  const long long product =
      std::llabs(static_cast<long long>(cents)) * std::llabs(static_cast<long long>(units));
  // Adding half the divisor before the truncating division rounds half a cent up. The factors are
  // absolute values, so for negative totals this is away from zero.
  const long long taxCents = (product + 50000) / 100000;
  // As RoundToCents builds its result: the cents over 100 plus the whole
  // part, with the sign of the product (so bytes stay as they were).
  const double sign = (cents * units > 0) - (cents * units < 0);
  return (static_cast<double>(taxCents % 100) / 100 + static_cast<double>(taxCents / 100)) * sign;
}

}  // namespace

double SalesTaxFor(double total, int n, const TransCatRecord* category,
                   const CustomerRecord& customer, double taxRate) {
  if (!TaxApplies(n, category, customer)) return 0;
  return TaxToTheCent(total, taxRate);
}

TransactionRecord MakeTransaction(const EntryValues& v) {
  TransactionRecord t;
  t.TID = PadTo(v.tid, 12);
  t.TDATE = PadTo(v.date, 8);
  t.TRANSID = 0;
  t.DESCR = PadTo(v.descr, 30);
  t.COMMENT = PadTo(v.comment, 30);
  // Amounts arrive positive and the summary number alone sets the sign. A payment of 50.00 in
  // category 1 is stored as -50.00, a charge of 50.00 in 7 as 50.00.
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

// Undoes the signs of MakeTransaction, so an ordinary payment stored as -50.00 comes back as
// 50.00. The reversal of a payment is stored positive and therefore comes back negative.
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

// Splits the text into three digit groups, orders them by dateFormat and lets DayNumber make the
// final decision. With format "A", "3/5/90" gives the groups 3, 5 and 90: month 3, day 5, year 90.
std::optional<std::string> StoredDate(std::string_view shown, char dateFormat) {
  std::string_view s = shown;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  // Three groups of digits, separated by one other character each, or the
  // six digits alone.
  std::string groups[3];
  if (s.size() == 6 && std::all_of(s.begin(), s.end(), isDigit)) {
    for (size_t k = 0; k < 3; ++k) groups[k] = std::string(s.substr(2 * k, 2));
  } else {
    size_t k = 0;
    for (char c : s) {
      if (isDigit(c)) {
        groups[k].push_back(c);
      } else {
        // A separator with no digits before it, or a third separator, is refused, so "03//90"
        // fails. This also keeps k within the three groups.
        if (groups[k].empty() || k == 2) return std::nullopt;
        ++k;
      }
    }
    if (k != 2) return std::nullopt;
  }
  // These length limits also protect the std::stoi calls below, which throw on an empty group or
  // on a number too large for an int.
  for (size_t k = 0; k < 2; ++k)
    if (groups[k].empty() || groups[k].size() > 2) return std::nullopt;
  if (groups[2].size() != 2 && groups[2].size() != 4) return std::nullopt;
  const int first = std::stoi(groups[0]);
  const int second = std::stoi(groups[1]);
  int year = std::stoi(groups[2]);
  if (groups[2].size() == 4) {
    // The years YY stands for (DayNumber): 1980 to 2079.
    if (year < 1980 || year > 2079) return std::nullopt;
    // 1990 becomes 90 and 2005 becomes 5, the two-digit year that is stored.
    year %= 100;
  }
  int month = dateFormat == 'A' ? first : second;
  int day = dateFormat == 'A' ? second : first;
  // The calendar of the day numbers: a date they cannot count is refused.
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  std::string stored = YymmddOf(year, month, day);
  // The range test above lets a day such as February 30 through, so the day count has to settle
  // it.
  if (!DayNumber(stored)) return std::nullopt;
  return stored;
}

// Only a date that can be counted is doubted, and a missing last billing or today skips its own
// test. The day of the last billing itself passes, as does a date exactly 45 days ahead; 46 days
// is doubted. The billing test comes first and wins.
DateDoubt DoubtAboutDate(std::string_view date, std::string_view today,
                         std::string_view lastBilling) {
  const std::optional<int> d = DayNumber(date);
  if (!d) return DateDoubt::kNone;
  if (const std::optional<int> billed = DayNumber(lastBilling); billed && *d < *billed)
    return DateDoubt::kBeforeLastBilling;
  if (const std::optional<int> t = DayNumber(today); t && *d - *t > kDaysAheadAllowed)
    return DateDoubt::kFarAhead;
  return DateDoubt::kNone;
}

// Builds at most four parts, which is what the array holds. A charge of 100.00 in 7 with 6.00 tax
// gives +100 to 7, +6 to 21, -6 to 4 and -100 to 2; without tax it gives +100 to 7 and -100 to 3.
// The parts of a charge cancel out to zero, while a payment without tax has a single part.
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
    // The total is read afresh for each part, because a record in 21 that also carries SALESTAX
    // touches 21 and 4 twice.
    double& v = totals[e.parts[i].summaryNo - 1];
    v = RoundToCents(v + e.parts[i].amount);
  }
}

double OwedBy(const CustomerRecord& c) {
  return RoundToCents(c.OwedSum());
}

double UnpaidOfLastStatement(const CustomerRecord& c) {
  // With PASTDUE 20, BALANCE 80 and CHARGES 30, 130 is owed and the result is 100. If a reversed
  // charge has brought CHARGES to -10, only 90 is owed, and the result is 90.
  return RoundToCents(std::max(0.0, std::min(c.PASTDUE + c.BALANCE, OwedBy(c))));
}

double PreviousBalance(const CustomerRecord& c) {
  return RoundToCents(c.PASTDUE + c.BALANCE + c.PAYMENTS);
}

// Expects amounts signed as MakeTransaction stores them. The sum of PASTDUE, BALANCE and CHARGES
// moves by the amount in either branch, so a reversal, with its negated amounts, moves it back.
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
  // A payment of 120 against PASTDUE 50 and BALANCE 100 clears PASTDUE and leaves a rest of 70, so
  // BALANCE becomes 30. A rest larger than BALANCE makes it negative, a credit. A reversed payment
  // has a negative rest, skips this step and raises BALANCE.
  if (rest > 0 && c.PASTDUE > 0) {
    double offPastDue = std::min(rest, c.PASTDUE);
    c.PASTDUE = RoundToCents(c.PASTDUE - offPastDue);
    rest = RoundToCents(rest - offPastDue);
  }
  c.BALANCE = RoundToCents(c.BALANCE - rest);
  // Credits and reversed payments leave the last payment's amount, check number and date as they
  // were.
  if (n == 1 && a > 0) {
    c.LASTAMT = a;
    c.CKNO = PadTo(TrimBlanks(t.COMMENT).substr(0, 7), 7);
    c.CKDATE = PadTo(DateText(t.TDATE, dateFormat), 8);
  }
}

// The use changes USED alone. TOTAL and QUANTITY are simply added, because a reversal record
// already carries them negated; TOTAL goes in without SALESTAX.
void ApplyToCategory(const TransactionRecord& t, TransCatRecord& cat, UseCount use) {
  cat.USED = static_cast<float>(cat.USED + static_cast<int>(use));
  cat.TOTAL = RoundToCents(cat.TOTAL + t.TOTAL);
  cat.QUANTITY = RoundToCents(cat.QUANTITY + t.QUANTITY);
}

// Takes the same parts and the same rounding as AddSummaryRule, so the stored table and separately
// kept totals follow one rule.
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
  // The number is taken from t, since the copy's TRANSID has just been cleared.
  r.COMMENT = PadTo(ReversalComment(fileName, t.TRANSID), 30);
  r.TOTAL = Negated(t.TOTAL);
  r.SALESTAX = Negated(t.SALESTAX);
  r.QUANTITY = Negated(t.QUANTITY);
  // In these flags '0' means done and '1' not done: the reversal is marked posted from the start,
  // but not yet billed or deleted.
  r.POSTED = Flag('0');
  r.BILLED = Flag('1');
  r.DELETED = Flag('1');
  return r;
}

// Depends on the exact texts ReversalOf writes, so both must change together. The fields are
// trimmed because they are stored padded with blanks.
bool IsReversal(const TransactionRecord& t) {
  return TrimBlanks(t.DESCR) == "REVERSAL" && TrimBlanks(t.COMMENT).rfind("REVERSES ", 0) == 0;
}

}  // namespace relk
