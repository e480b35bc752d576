/*
 * Builds one customer's ledger from the posted history and lays it out as text. LedgerOf walks the
 * entries once, carries a running balance in whole cents and compares where it ends with what the
 * customer file says is owed. To print, call ColumnsOf on the finished ledger first and give the
 * same widths to LedgerHeading and LedgerLineText, or the columns will not line up. Nothing is
 * kept between calls.
 */
#include "receivables/ledger.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/codec.h"
#include "common/numbers.h"
#include "receivables/accounting.h"

namespace relk {
namespace {

constexpr size_t kLineWidth = 80;
constexpr size_t kDateWidth = 8;
constexpr size_t kRecordWidth = 5;
constexpr std::string_view kMoneyMask = "#######.##";

// Sums are kept in whole cents so that binary fractions cannot build up: 0.10 added three times is
// exactly 30 cents, while the same sum in doubles is not exactly 0.30.
long long Cents(double amount) {
  return std::llround(amount * 100.0);
}

// The two figure columns of one entry.
void SetColumns(LedgerLine& line, const PostedEntry& e) {
  // These entries are placed by sign alone, before the summary number is looked at: -25.00 becomes
  // a credit of 25.00, and 0 a charge of 0.00.
  if (e.source == HistorySource::kOpening || e.source == HistorySource::kCarried) {
    if (e.amount >= 0)
      line.charge = e.amount;
    else
      line.credit = -e.amount;
    return;
  }
  const int n = e.summaryNo;
  if (IsChargeSummary(n))
    line.charge = e.amount;
  else if (IsPaymentOrCredit(n))
    line.credit = -e.amount;
}

std::string Column(const std::optional<double>& figure, size_t width) {
  return RightAligned(figure ? LedgerFigure(*figure) : std::string(), width);
}

std::string Fit(std::string text) {
  if (text.size() > kLineWidth) text.resize(kLineWidth);
  return text;
}

}  // namespace

CustomerLedger LedgerOf(const PostedHistory& h, std::string_view id) {
  CustomerLedger ledger;
  const std::string key = RemoveBlanks(id);
  long long balance = 0;
  for (const PostedEntry& e : h.Of(key)) {
    LedgerLine line;
    line.date = e.date;
    switch (e.source) {
      case HistorySource::kOpening:
        line.description = "Opening Balance";
        break;
      case HistorySource::kCarried:
        line.description = "Balance Carried Forward";
        break;
      case HistorySource::kBilling:
      case HistorySource::kOpenLog:
        line.file = e.file;
        line.record = e.record;
        line.description = TrimRight(e.Transaction().DESCR);
        break;
    }
    SetColumns(line, e);
    // The balance takes the signed amount, not the two columns, so an entry that fills neither
    // column is still counted.
    balance += Cents(e.amount);
    line.balance = static_cast<double>(balance) / 100.0;
    ledger.lines.push_back(std::move(line));
  }
  ledger.balance = static_cast<double>(balance) / 100.0;
  auto owed = h.owed.find(key);
  ledger.inCustomerFile = owed != h.owed.end();
  ledger.owed = ledger.inCustomerFile ? owed->second : 0;
  // Compared in cents, so a rounding tail is no difference. A customer missing from the file
  // counts as owing 0 and differs only when the history ends at another balance.
  if (balance != Cents(ledger.owed))
    ledger.difference = HistoryDifference{key, ledger.balance, ledger.owed, ledger.inCustomerFile};
  return ledger;
}

std::string LedgerFigure(double value) {
  std::string mask(kMoneyMask);
  std::string text = FormatMask(value, mask);
  // A leading "%" is taken as the sign that the figure did not fit. 12345678.90 needs eight places
  // before the point, so one "#" is added and the result is 11 characters wide.
  while (!text.empty() && text[0] == '%') {
    mask.insert(0, "#");
    text = FormatMask(value, mask);
  }
  return text;
}

LedgerColumns ColumnsOf(const CustomerLedger& ledger) {
  LedgerColumns c;
  for (const LedgerLine& l : ledger.lines) {
    c.file = std::max(c.file, l.file.size());
    if (l.charge) c.charge = std::max(c.charge, LedgerFigure(*l.charge).size());
    if (l.credit) c.credit = std::max(c.credit, LedgerFigure(*l.credit).size());
    c.balance = std::max(c.balance, LedgerFigure(l.balance).size());
  }
  // date, file, record, description and the three figures, one blank
  // between each two.
  const size_t fixed =
      kDateWidth + 1 + c.file + 1 + kRecordWidth + 1 + 1 + c.charge + 1 + c.credit + 1 + c.balance;
  // With the smallest widths the fixed part is 8+1+4+1+5+1+1+10+1+10+1+10 = 53, leaving 27. The
  // test comes first because an unsigned subtraction below 0 would wrap to a huge width.
  c.description = fixed < kLineWidth ? kLineWidth - fixed : 0;
  return c;
}

std::string LedgerHeading(const LedgerColumns& c) {
  return Fit(PadTo("DATE", kDateWidth) + " " + PadTo("FILE", c.file) + " " +
             RightAligned("REC", kRecordWidth) + " " + PadTo("DESCRIPTION", c.description) + " " +
             RightAligned("CHARGE", c.charge) + " " + RightAligned("PAY/CREDIT", c.credit) + " " +
             RightAligned("BALANCE", c.balance));
}

std::string LedgerLineText(const LedgerLine& line, const LedgerColumns& c, char dateFormat) {
  const std::string date = line.date.empty() ? std::string() : DateText(line.date, dateFormat);
  // Record 0 marks an entry that came from no transaction file, so it prints as blanks.
  const std::string record = line.record > 0 ? FormatMask(line.record, "#####") : std::string();
  return Fit(PadTo(date, kDateWidth) + " " + PadTo(line.file, c.file) + " " +
             RightAligned(record, kRecordWidth) + " " + PadTo(line.description, c.description) +
             " " + Column(line.charge, c.charge) + " " + Column(line.credit, c.credit) + " " +
             RightAligned(LedgerFigure(line.balance), c.balance));
}

}  // namespace relk
