#include "receivables/statements.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <initializer_list>
#include <utility>

#include "common/codec.h"
#include "common/numbers.h"
#include "receivables/accounting.h"
#include "receivables/billing_history.h"

namespace relk {
namespace {

// The layouts. Lines and columns count from 1; a page holds at most 66
// lines and every page ends with a form feed. Every amount is the currency
// symbol and the mask "#######.##" (12 characters).
//
// Every page of every layout, the first page of a statement and each
// continuation page alike, holds the statement number on its first line in
// digits from column 69. That is how a reprint finds the statements in a
// statement file whatever layout wrote it.
//
// Generic ("C", and every letter other than A, B and X):
//   line 1  billing header at column 1, "Statement Number: " at 51, number at 69
//   line 2  "Statement Date: " at 51, the billing date at 69
//   line 3  "Account: " at 51, the customer's ID at 69
//   3 to 7  company name, address 1, address 2, city/state/ZIP, telephone at
//           column 1 (blank lines when the name is preprinted)
//   10-13   customer's name, address 1, address 2, city/state/ZIP at column 6
//           (in both blocks the lines that are there follow one another and
//           the empty ones go to the end)
//   line 15 "PREVIOUS BALANCE" at 11, amount at 61
//   line 17 column headings "DATE" 1, "DESCRIPTION" 11, "CHARGES" 48,
//           "PAYMENTS/CREDITS" 57
//   from 18 the transactions in date order: date 1, description 11, a charge
//           at 43 (to 54), a payment or credit as a positive figure at 61 (to
//           72); a reversal in the column of what it reverses, negative
//   then    a blank line; "PAYMENTS", "CHARGES", "AMOUNT DUE" (with "CREDIT
//           BALANCE" at 30 when below 0), "PAST DUE" and the two late
//           messages (when above 0), "MINIMUM PAYMENT" (when anything is
//           owed): captions at 11, amounts at 61; the ageing line at 11 (a
//           blank line when there is none); the two footer lines at 11.
//   A statement whose transactions and closing lines do not fit the page
//   goes on: "CONTINUED ON NEXT PAGE" at 11 after the page's last
//   transaction, a form feed, and a continuation page with lines 1 to 3 as
//   above, the customer's name at 6 on line 4, the column headings on line
//   6 and the transactions from line 7. The last page holds at least one
//   transaction and the closing lines.
//
// Pre-printed forms ("A" and "B"): the form carries the captions, so only
// the values are printed, each in its box. Each form has 36 detail lines
// (16 to 51); a statement with more transactions goes on to the next form,
// which repeats the billing header, number, date, ID and the customer's
// name; the amount due boxes read "CONTINUED" until the last form.
//   "A", full-page form:
//     line 1 billing header at 6; number at 69; line 2 date at 69; line 3 ID at 69
//     2-6 company lines at 6 (blank when preprinted); 9-12 customer at 11
//     line 14 previous balance at 59
//     16-51 transactions: date 3, description 13, charge 45, payment/credit 59
//     line 54 payments 3, charges 17, amount due 31, past due 45, minimum 59
//     line 55 "CREDIT BALANCE" at 31; line 56 the ageing line at 3;
//     57-58 late messages at 6;
//     61-62 footer lines at 6
//   "B", form with a remittance stub in columns 69 to 80:
//     stub: line 1 number, line 3 date, line 5 ID, line 9 amount due,
//     line 11 minimum payment, all at 69
//     line 1 billing header at 1; 2-6 company lines at 1; 9-12 customer at 6
//     line 14 previous balance at 55
//     16-51 transactions: date 1, description 10, charge 41, payment/credit 55
//     line 53 charges 41, payments 55; line 55 "CREDIT BALANCE" 40, amount due 55
//     line 56 past due 55; line 57 the ageing line at 1 (it ends at 67,
//     left of the stub); 58-59 late messages at 1; 62-63 footer lines at 1

constexpr int kPageLines = 66;
constexpr int kNumberColumn = 69;
constexpr std::string_view kMoneyMask = "#######.##";

// One page being laid out: items placed at lines and columns.
class PageText {
 public:
  void Put(int line, int column, std::string_view text) {
    if (line < 1 || column < 1) return;
    if (lines_.size() < static_cast<size_t>(line)) lines_.resize(static_cast<size_t>(line));
    std::string& s = lines_[static_cast<size_t>(line - 1)];
    const size_t at = static_cast<size_t>(column - 1);
    if (s.size() < at) s.resize(at, ' ');
    s.replace(at, std::min(text.size(), s.size() - at), text);
  }
  // The lines without their trailing blanks, each ended by CR LF, then the
  // form feed.
  std::string Bytes() const {
    std::string out;
    for (const std::string& s : lines_) {
      out += TrimRight(s);
      out += "\r\n";
    }
    out += '\f';
    return out;
  }

 private:
  std::vector<std::string> lines_;
};

// A stored text as printed: control bytes (a form feed or line end inside a
// name would break the page) become blanks, trailing blanks go, and the text
// is cut to its width.
std::string Printable(std::string_view text, size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  for (char& c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) c = ' ';
  }
  return TrimRight(s);
}

std::string Money(const SystemRecord& sys, double v) {
  return PadTo(Printable(sys.CURRENCY, 2), 2) + FormatMask(v, kMoneyMask);
}

// "City, ST 12345" from whichever parts are there.
std::string CityLine(std::string_view city, std::string_view state, std::string_view zip) {
  std::string c = TrimBlanks(Printable(city, 25));
  const std::string st = TrimBlanks(Printable(state, 15));
  const std::string z = TrimBlanks(Printable(zip, 10));
  std::string rest = st;
  if (!z.empty()) rest += (rest.empty() ? "" : " ") + z;
  if (!rest.empty()) c += (c.empty() ? "" : ", ") + rest;
  return c;
}

// A footer line of "%" prints as an empty line.
std::string FooterText(std::string_view text) {
  std::string s = Printable(text, 30);
  return TrimBlanks(s) == "%" ? std::string() : s;
}

std::string StatementNumberText(int number) {
  return std::to_string(number);
}

// The lines of an address block from line on, the empty ones left out so
// that the others follow one another.
void PutBlock(PageText& p, int line, int column, std::initializer_list<std::string> texts) {
  for (const std::string& text : texts) {
    if (TrimBlanks(text).empty()) continue;
    p.Put(line++, column, text);
  }
}

void PutCompany(PageText& p, const SystemRecord& sys, int line, int column) {
  if (ToUpper(TrimBlanks(sys.PREPRINTED)) == "Y") return;
  PutBlock(p, line, column,
           {Printable(sys.COMPANY, 30), Printable(sys.ADDR1, 29), Printable(sys.ADDR2, 29),
            CityLine(sys.CITY, sys.STATE, sys.ZIP), Printable(sys.PHONE, 14)});
}

void PutCustomer(PageText& p, const CustomerRecord& c, int line, int column) {
  PutBlock(p, line, column,
           {Printable(c.NAME, 30), Printable(c.ADDR1, 27), Printable(c.ADDR2, 27),
            CityLine(c.CITY, c.STATE, c.ZIP)});
}

// A transaction's amount in the column of its summary category: charges as
// they are, payments and credits with the sign turned (a payment or credit
// positive, its reversal negative).
void PutDetail(PageText& p, const SystemRecord& sys, const StatementLine& l, int line, int dateCol,
               int descCol, int chargeCol, int creditCol) {
  p.Put(line, dateCol, Printable(l.date, 8));
  p.Put(line, descCol, Printable(l.description, 30));
  switch (l.column) {
    case StatementColumn::kCharges:
      p.Put(line, chargeCol, Money(sys, l.amount));
      break;
    case StatementColumn::kPayments:
      p.Put(line, creditCol, Money(sys, l.amount == 0 ? 0.0 : -l.amount));
      break;
    case StatementColumn::kNeither:
      break;
  }
}

// The lines in date order, the order given within a date; a date that is not
// a calendar date sorts after every other.
std::vector<StatementLine> InDateOrder(const std::vector<StatementLine>& lines) {
  std::vector<std::pair<int, size_t>> keys;
  keys.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i)
    keys.emplace_back(DayNumber(lines[i].yymmdd).value_or(INT_MAX), i);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<StatementLine> out;
  out.reserve(lines.size());
  for (const auto& k : keys) out.push_back(lines[k.second]);
  return out;
}

// ---- Generic layout --------------------------------------------------------

constexpr int kFirstDetailLine = 18;
constexpr int kContinuedDetailLine = 7;
constexpr int kCaptionColumn = 11;
constexpr int kFigureColumn = 61;

void PutGenericTop(PageText& p, const SystemRecord& sys, const StatementData& d) {
  p.Put(1, 1, Printable(sys.BILLHEADER, 12));
  p.Put(1, 51, "Statement Number: ");
  p.Put(1, kNumberColumn, StatementNumberText(d.number));
  p.Put(2, 51, "Statement Date: ");
  p.Put(2, kNumberColumn, Printable(d.date, 8));
  p.Put(3, 51, "Account: ");
  p.Put(3, kNumberColumn, Printable(d.customer.TID, 12));
}

void PutGenericHeadings(PageText& p, int line) {
  p.Put(line, 1, "DATE");
  p.Put(line, 11, "DESCRIPTION");
  p.Put(line, 48, "CHARGES");
  p.Put(line, 57, "PAYMENTS/CREDITS");
}

int GenericClosingLines(const StatementData& d) {
  return 4 + (d.pastDue > 0 ? 3 : 0) + (d.due > 0 ? 1 : 0) + 3;
}

void PutGenericClosing(PageText& p, const SystemRecord& sys, const StatementData& d, int line) {
  ++line;  // a blank line after the transactions
  auto figure = [&](std::string_view caption, double v) {
    p.Put(line, kCaptionColumn, caption);
    p.Put(line, kFigureColumn, Money(sys, v));
    ++line;
  };
  figure("PAYMENTS", d.payments);
  figure("CHARGES", d.charges);
  if (d.due < 0) p.Put(line, 30, "CREDIT BALANCE");
  figure("AMOUNT DUE", d.due);
  if (d.pastDue > 0) {
    figure("PAST DUE", d.pastDue);
    p.Put(line++, kCaptionColumn, Printable(sys.LATE1, 30));
    p.Put(line++, kCaptionColumn, Printable(sys.LATE2, 30));
  }
  if (d.due > 0) figure("MINIMUM PAYMENT", MinimumPayment(sys, d.due));
  if (d.ageing) p.Put(line, kCaptionColumn, AgeingLineText(*d.ageing));
  ++line;
  p.Put(line++, kCaptionColumn, FooterText(sys.FOOTER1));
  p.Put(line, kCaptionColumn, FooterText(sys.FOOTER2));
}

std::string GenericStatement(const SystemRecord& sys, const StatementData& d) {
  std::string out;
  const size_t n = d.lines.size();
  const int closing = GenericClosingLines(d);
  size_t next = 0;
  for (bool first = true;; first = false) {
    PageText p;
    PutGenericTop(p, sys, d);
    int line;
    if (first) {
      PutCompany(p, sys, 3, 1);
      PutCustomer(p, d.customer, 10, 6);
      p.Put(15, kCaptionColumn, "PREVIOUS BALANCE");
      p.Put(15, kFigureColumn, Money(sys, d.previous));
      PutGenericHeadings(p, kFirstDetailLine - 1);
      line = kFirstDetailLine;
    } else {
      p.Put(4, 6, Printable(d.customer.NAME, 30));
      PutGenericHeadings(p, kContinuedDetailLine - 1);
      line = kContinuedDetailLine;
    }
    const size_t remaining = n - next;
    const bool last = line + static_cast<int>(remaining) - 1 + closing <= kPageLines;
    size_t take = remaining;
    if (!last) {
      // Lines up to 65, "CONTINUED ON NEXT PAGE" after them; the last page
      // keeps at least one transaction.
      take = std::min(remaining, static_cast<size_t>(kPageLines - line));
      if (take == remaining && take > 1) --take;
    }
    for (size_t i = 0; i < take; ++i) {
      PutDetail(p, sys, d.lines[next + i], line++, 1, 11, 43, kFigureColumn);
    }
    next += take;
    if (last) {
      PutGenericClosing(p, sys, d, line);
      out += p.Bytes();
      return out;
    }
    p.Put(line, kCaptionColumn, "CONTINUED ON NEXT PAGE");
    out += p.Bytes();
  }
}

// ---- Pre-printed forms -----------------------------------------------------

struct Spot {
  int line = 0;  // 0: not on this form
  int column = 0;
};

struct FixedForm {
  Spot header, date, account, company, customer, previous;
  int detailFirst = 0, detailLast = 0;
  int dateCol = 0, descCol = 0, chargeCol = 0, creditCol = 0;
  Spot payments, charges, due, creditText, pastDue, late, minimum, footer, ageing;
  Spot stubDue, stubMinimum;
};

constexpr FixedForm kFormA{
    .header = {1, 6},
    .date = {2, kNumberColumn},
    .account = {3, kNumberColumn},
    .company = {2, 6},
    .customer = {9, 11},
    .previous = {14, 59},
    .detailFirst = 16,
    .detailLast = 51,
    .dateCol = 3,
    .descCol = 13,
    .chargeCol = 45,
    .creditCol = 59,
    .payments = {54, 3},
    .charges = {54, 17},
    .due = {54, 31},
    .creditText = {55, 31},
    .pastDue = {54, 45},
    .late = {57, 6},
    .minimum = {54, 59},
    .footer = {61, 6},
    .ageing = {56, 3},
    .stubDue = {},
    .stubMinimum = {},
};

constexpr FixedForm kFormB{
    .header = {1, 1},
    .date = {3, kNumberColumn},
    .account = {5, kNumberColumn},
    .company = {2, 1},
    .customer = {9, 6},
    .previous = {14, 55},
    .detailFirst = 16,
    .detailLast = 51,
    .dateCol = 1,
    .descCol = 10,
    .chargeCol = 41,
    .creditCol = 55,
    .payments = {53, 55},
    .charges = {53, 41},
    .due = {55, 55},
    .creditText = {55, 40},  // a blank before the amount at 55
    .pastDue = {56, 55},
    .late = {58, 1},
    .minimum = {},
    .footer = {62, 1},
    .ageing = {57, 1},
    .stubDue = {9, kNumberColumn},
    .stubMinimum = {11, kNumberColumn},
};

void PutAt(PageText& p, Spot s, std::string_view text) {
  if (s.line > 0) p.Put(s.line, s.column, text);
}

std::string FormStatement(const SystemRecord& sys, const StatementData& d, const FixedForm& f) {
  std::string out;
  const size_t perForm = static_cast<size_t>(f.detailLast - f.detailFirst + 1);
  const size_t n = d.lines.size();
  size_t next = 0;
  for (bool first = true;; first = false) {
    PageText p;
    PutAt(p, f.header, Printable(sys.BILLHEADER, 12));
    p.Put(1, kNumberColumn, StatementNumberText(d.number));
    PutAt(p, f.date, Printable(d.date, 8));
    PutAt(p, f.account, Printable(d.customer.TID, 12));
    if (first) {
      PutCompany(p, sys, f.company.line, f.company.column);
      PutCustomer(p, d.customer, f.customer.line, f.customer.column);
      PutAt(p, f.previous, Money(sys, d.previous));
    } else {
      PutAt(p, f.customer, Printable(d.customer.NAME, 30));
    }
    const size_t take = std::min(perForm, n - next);
    for (size_t i = 0; i < take; ++i) {
      PutDetail(p, sys, d.lines[next + i], f.detailFirst + static_cast<int>(i), f.dateCol,
                f.descCol, f.chargeCol, f.creditCol);
    }
    next += take;
    if (next < n) {
      PutAt(p, f.due, "CONTINUED");
      PutAt(p, f.stubDue, "CONTINUED");
      out += p.Bytes();
      continue;
    }
    PutAt(p, f.payments, Money(sys, d.payments));
    PutAt(p, f.charges, Money(sys, d.charges));
    PutAt(p, f.due, Money(sys, d.due));
    PutAt(p, f.stubDue, Money(sys, d.due));
    if (d.due < 0) PutAt(p, f.creditText, "CREDIT BALANCE");
    if (d.pastDue > 0) {
      PutAt(p, f.pastDue, Money(sys, d.pastDue));
      PutAt(p, f.late, Printable(sys.LATE1, 30));
      PutAt(p, {f.late.line + 1, f.late.column}, Printable(sys.LATE2, 30));
    }
    if (d.due > 0) {
      PutAt(p, f.minimum, Money(sys, MinimumPayment(sys, d.due)));
      PutAt(p, f.stubMinimum, Money(sys, MinimumPayment(sys, d.due)));
    }
    if (d.ageing) PutAt(p, f.ageing, AgeingLineText(*d.ageing));
    PutAt(p, f.footer, FooterText(sys.FOOTER1));
    PutAt(p, {f.footer.line + 1, f.footer.column}, FooterText(sys.FOOTER2));
    out += p.Bytes();
    return out;
  }
}

char FormatLetter(const SystemRecord& sys) {
  const std::string f = TrimBlanks(sys.STMTFORMAT);
  return f.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(f[0])));
}

// The statement number on the first line of a page, or -1 when there is
// none there.
long long PageNumber(std::string_view page) {
  const size_t end = page.find_first_of("\r\n\f");
  const std::string_view first = page.substr(0, end);
  const size_t at = static_cast<size_t>(kNumberColumn - 1);
  if (first.size() <= at) return -1;
  long long v = -1;
  for (size_t i = at; i < first.size() && i < at + 12; ++i) {
    const char c = first[i];
    if (c < '0' || c > '9') break;
    v = (v < 0 ? 0 : v * 10) + (c - '0');
  }
  return v;
}

}  // namespace

std::string AgeingLineText(const Ageing& a) {
  constexpr std::string_view kCaptions[kAgeColumns] = {"CURRENT", "31-60", "61-90", "OVER 90"};
  std::string s;
  for (size_t c = 0; c < kAgeColumns; ++c) {
    if (c > 0) s += ' ';
    s += std::string(kCaptions[c]) + " " + FormatMask(a.Amount(c), "######.##");
  }
  return s;
}

std::string FormatStatement(const SystemRecord& sys, const StatementData& data) {
  StatementData d = data;
  d.lines = InDateOrder(data.lines);
  switch (FormatLetter(sys)) {
    case 'A':
      return FormStatement(sys, d, kFormA);
    case 'B':
      return FormStatement(sys, d, kFormB);
    default:
      return GenericStatement(sys, d);
  }
}

std::string StatementsBetween(std::string_view stm, int from, int to) {
  std::string out;
  if (from > to) return out;
  // Page by page; a page without a number on its first line belongs to the
  // statement before it.
  bool keep = false;
  size_t pos = 0;
  while (pos < stm.size()) {
    size_t end = stm.find('\f', pos);
    end = end == std::string_view::npos ? stm.size() : end + 1;
    const std::string_view page = stm.substr(pos, end - pos);
    const long long number = PageNumber(page);
    if (number >= 0) keep = number >= from && number <= to;
    if (keep) out.append(page);
    pos = end;
  }
  return out;
}

StatementLine StatementLineOf(const TransactionRecord& t, const SummaryTable& summary,
                              char dateFormat) {
  StatementLine l;
  l.date = DateText(t.TDATE, dateFormat);
  l.description = TrimRight(t.DESCR);
  const int n = SummaryNumberOf(t);
  if (Printable(l.description, l.description.size()).empty() && n >= 1 && n <= kSummaryCount)
    l.description = Printable(summary[static_cast<size_t>(n - 1)].SUMNAME, 20);
  l.amount = RoundToCents(t.TOTAL + t.SALESTAX);
  l.column = IsChargeSummary(n)     ? StatementColumn::kCharges
             : IsPaymentOrCredit(n) ? StatementColumn::kPayments
                                    : StatementColumn::kNeither;
  l.yymmdd = TrimBlanks(t.TDATE);
  return l;
}

double MinimumPayment(const SystemRecord& sys, double owed) {
  if (owed <= 0) return 0;
  return std::min(owed, std::max(sys.MINPAYAMOUNT, RoundToCents(sys.MINPAYFACTOR * owed)));
}

bool PrintsStatements(const SystemRecord& sys) {
  return FormatLetter(sys) != 'X';
}

}  // namespace relk
