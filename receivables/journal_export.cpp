/*
 * Turns the posted history into a double-entry journal in plain text and writes it to one file.
 * BuildJournal does the main work: it names the accounts, adds up what each customer owed before
 * the period, then walks the period's entries in date order and appends the postings of each.
 * Amounts become whole cents before they are added or negated, so the postings of an entry sum to
 * exactly zero. CheckJournalName settles the file's name beforehand, and WriteJournal builds the
 * text and replaces the file with it.
 */
#include "receivables/journal_export.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

#include "common/codec.h"
#include "common/file_names.h"
#include "common/numbers.h"
#include "platform/cp437.h"
#include "receivables/accounting.h"
#include "receivables/billing_history.h"

namespace relk {

// Cuts at the first dot before the inner blanks are removed: "sales jan.txt" becomes SALESJAN,
// exactly 8 characters and so allowed. Only a name that passes gets a file and an exists flag; a
// name with nothing before the dot keeps the default kEmpty.
JournalName CheckJournalName(const FileSystem& fs, std::string_view prefix,
                             std::string_view typed) {
  JournalName n;
  std::string name = ToUpper(TrimBlanks(typed));
  name = RemoveBlanks(name.substr(0, name.find('.')));
  n.name = name;
  if (name.empty()) return n;
  if (name.size() > 8) {
    n.check = JournalNameCheck::kTooLong;
    return n;
  }
  if (!IsSafeNamePart(name)) {
    n.check = JournalNameCheck::kUnsafe;
    return n;
  }
  n.check = JournalNameCheck::kOk;
  n.file = std::string(prefix) + name + "." + std::string(kJournalExtension);
  n.exists = fs.Present(n.file);
  return n;
}

std::string JournalNameProblem(const JournalName& n) {
  switch (n.check) {
    case JournalNameCheck::kOk:
    case JournalNameCheck::kEmpty:
      return "";
    case JournalNameCheck::kTooLong:
      return "A Name Has At Most 8 Characters";
    case JournalNameCheck::kUnsafe:
      return "That Name Cannot Be Used for a File";
  }
  return "";
}

namespace {

// The cast matters: where char is signed, code page 437 letters from 128 up would be negative,
// count as blank and be trimmed away.
bool BlankByte(char c) {
  return static_cast<uint8_t>(c) < 33;
}

// Code page 437 text as UTF-8, trimmed; a zero byte is a blank, and so is
// every byte below 32 (a description is one line of the journal).
void AppendText(std::string& out, std::string_view cp437) {
  while (!cp437.empty() && BlankByte(cp437.front())) cp437.remove_prefix(1);
  while (!cp437.empty() && BlankByte(cp437.back())) cp437.remove_suffix(1);
  for (char c : cp437) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80) {
      out.push_back(byte < 32 ? ' ' : c);
    } else {
      AppendUtf8(out, Cp437ToUnicode(byte));
    }
  }
}

std::string TextOf(std::string_view cp437) {
  std::string out;
  AppendText(out, cp437);
  return out;
}

// Rounds to the nearest cent instead of cutting: 19.99 * 100 comes to just under 1999 in binary,
// and a plain conversion would give 1998.
long long Cents(double amount) {
  return std::llround(amount * 100.0);
}

// -1234.56 from -123456, written at the end of buf (32 bytes).
std::string_view MoneyText(char* buf, long long cents) {
  char* end = buf + 32;
  char* p = end;
  const bool negative = cents < 0;
  // Negated as unsigned, which is defined even for the lowest long long, where -cents would
  // overflow.
  unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(cents)
                                  : static_cast<unsigned long long>(cents);
  *--p = static_cast<char>('0' + v % 10);
  v /= 10;
  *--p = static_cast<char>('0' + v % 10);
  v /= 10;
  *--p = '.';
  // Runs at least once, so that a digit stands before the point: -5 gives "-0.05".
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (negative) *--p = '-';
  return std::string_view(p, static_cast<size_t>(end - p));
}

void AppendMoney(std::string& out, long long cents) {
  char buf[32];
  out += MoneyText(buf, cents);
}

// "    account      amount": accounts padded to one column, amounts
// right-aligned after it.
constexpr size_t kAccountWidth = 40;
constexpr size_t kAmountWidth = 12;

// For "assets:cash" and -25.00 the pad is (40 - 11) + (12 - 6) = 35 blanks, which with the indent
// of 4 ends the amount at column 56.
void AppendPosting(std::string& out, std::string_view account, long long cents) {
  out += "    ";
  out += account;
  char amount[32];
  std::string_view text = MoneyText(amount, cents);
  size_t pad = account.size() < kAccountWidth ? kAccountWidth - account.size() : 0;
  if (text.size() < kAmountWidth) pad += kAmountWidth - text.size();
  // Two blanks at the least, because hledger and ledger allow single blanks inside an account name
  // and take the amount to begin only after two.
  out.append(std::max<size_t>(pad, 2), ' ');
  out += text;
  out += '\n';
}

// A file name and record as a code: no parentheses or blanks in it.
void AppendCode(std::string& out, std::string_view file, int record) {
  // Only what is added from here on is changed, as out already holds the journal so far. A
  // parenthesis in the file name would end the code early, and blanks go the same way: "A B.TRN"
  // with record 7 becomes "A_B.TRN#7".
  const size_t at = out.size();
  AppendText(out, file);
  for (size_t i = at; i < out.size(); ++i)
    if (out[i] == '(' || out[i] == ')' || out[i] == ' ') out[i] = '_';
  out += '#';
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", record);
  out.append(digits, static_cast<size_t>(n));
}

std::string_view SourceName(HistorySource s) {
  switch (s) {
    case HistorySource::kCarried:
      return "carried";
    case HistorySource::kOpening:
      return kOpeningHistoryName;
    case HistorySource::kBilling:
      return ".PST";
    case HistorySource::kOpenLog:
      return "POSTING.LOG";
  }
  return "";
}

}  // namespace

// A colon would open a sub-account, a semicolon could start a comment and two blanks would end the
// name, so "A:B;  C" becomes "A-B, C".
std::string AccountPart(std::string_view cp437) {
  std::string text = TextOf(cp437);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c == ':' ? '-' : c == ';' ? ',' : c);
  }
  return out;
}

std::string ReceivableAccount(std::string_view id) {
  return "assets:receivable:" + AccountPart(RemoveBlanks(id));
}

std::array<std::string, kSummaryCount + 1> SummaryAccounts(const SummaryTable& table) {
  std::array<std::string, kSummaryCount + 1> accounts;
  accounts[1] = std::string(kCashAccount);
  accounts[21] = std::string(kSalesTaxAccount);
  // Counted under the plain names in the first pass, so the second knows of a clash before it
  // changes a name: categories 7 and 9, both called LABOR, become "income:labor 7" and
  // "income:labor 9", not just the later one.
  std::unordered_map<std::string, int> uses;
  for (int n = 6; n <= kSummaryCount; ++n) {
    if (n == 21) continue;
    const SummaryCatRecord& r = table[static_cast<size_t>(n - 1)];
    std::string name = r.IsDefined() ? ToLower(AccountPart(r.SUMNAME)) : "";
    if (name.empty())
      name = n == 22   ? "service charges"
             : n == 23 ? "credits"
                       : "summary category " + std::to_string(n);
    accounts[static_cast<size_t>(n)] = "income:" + name;
    ++uses[accounts[static_cast<size_t>(n)]];
  }
  for (int n = 6; n <= kSummaryCount; ++n) {
    std::string& a = accounts[static_cast<size_t>(n)];
    if (n != 21 && uses[a] > 1) a += " " + std::to_string(n);
  }
  return accounts;
}

std::string IsoDate(int day) {
  using namespace std::chrono;
  // The calendar takes care of leap years: day 0 is 1900-01-01 and day 36524 is 2000-01-01.
  const year_month_day d{sys_days{year{1900} / January / 1} + days{day}};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return buf;
}

std::string FirstPostedDate(const PostedHistory& h) {
  // A flag marks whether a dated entry was seen, as day 0 is a real date and cannot stand for
  // none.
  bool any = false;
  int first = 0;
  for (const PostedEntry& e : h.entries) {
    if (e.source == HistorySource::kCarried) continue;
    if (!any || e.day < first) first = e.day;
    any = true;
  }
  return any ? DateOfDay(first) : "";
}

Journal BuildJournal(const PostedHistory& h, const SummaryTable& summary, std::string_view from,
                     std::string_view to, std::string_view dataFolder) {
  Journal j;
  const int fromDay = DayNumber(from).value_or(0);
  const int toDay = DayNumber(to).value_or(fromDay);
  const std::string fromIso = IsoDate(fromDay);
  const std::array<std::string, kSummaryCount + 1> accounts = SummaryAccounts(summary);
  // The period's entries in date and posting order.
  const std::vector<size_t> period = EntriesBetween(h, from, to);
  j.differences = UnbalancedCustomers(h);

  // The customers in ID order with what they owed before the period.
  std::vector<std::pair<std::string, long long>> before;
  std::vector<std::string> customers;
  customers.reserve(h.byCustomer.size());
  for (const auto& [id, range] : h.byCustomer) customers.push_back(id);
  std::sort(customers.begin(), customers.end());
  for (const std::string& id : customers) {
    // Each amount is rounded on its own, as it is in the postings below, so the sum brought
    // forward and the period's postings add up to the cent. Carried entries count as before the
    // period whatever their day says.
    long long cents = 0;
    for (const PostedEntry& e : h.Of(id))
      if (e.source == HistorySource::kCarried || e.day < fromDay) cents += Cents(e.amount);
    if (cents != 0) before.emplace_back(id, cents);
  }

  std::string& out = j.text;
  out.reserve(period.size() * 190 + before.size() * 160 + customers.size() * 48 + 4096);
  out += "; The posted history of " +
         (dataFolder.empty() ? std::string("the data folder") : TextOf(dataFolder)) + " from " +
         fromIso + " to " + IsoDate(toDay) + ".\n";
  out += "; Each receivable account sums to what its customer owes at the end of the period.\n";
  if (!j.differences.empty()) {
    out += "; The history of these customers does not sum to what CUSTOMER.MAS says they owe:\n";
    for (const HistoryDifference& d : j.differences)
      out += ";   " + TextOf(DifferenceText(d)) + "\n";
  }
  out += "\n";

  // The amounts' commodity (no symbol, two decimals) and the accounts,
  // declared in the order a balance report lists them, so that a strict
  // check finds nothing undeclared.
  out += "commodity 1000.00\n";
  out += "account " + std::string(kCashAccount) + "\n";
  for (const std::string& id : customers) out += "account " + ReceivableAccount(id) + "\n";
  out += "account " + std::string(kSalesTaxAccount) + "\n";
  out += "account " + std::string(kOpeningAccount) + "\n";
  {
    std::vector<std::string> income;
    for (int n = 6; n <= kSummaryCount; ++n)
      if (n != 21 &&
          std::find(income.begin(), income.end(), accounts[static_cast<size_t>(n)]) == income.end())
        income.push_back(accounts[static_cast<size_t>(n)]);
    for (const std::string& a : income) out += "account " + a + "\n";
  }
  out += "\n";

  const std::string forward = "Balance Brought Forward  ; what was owed before " + fromIso +
                              " and the amounts older than the history\n";
  // Dated on the first day of the period and written ahead of its entries. A customer who owed
  // 30.00 gets 30.00 on the receivable account and -30.00 on the opening one; those at zero were
  // left out above.
  for (const auto& [id, cents] : before) {
    out += fromIso;
    out += ' ';
    out += forward;
    AppendPosting(out, ReceivableAccount(id), cents);
    AppendPosting(out, kOpeningAccount, -cents);
    out += '\n';
    ++j.broughtForward;
  }

  // Each entry's receivable account.
  std::vector<std::string> receivables;
  receivables.reserve(customers.size());
  // Gives for each position in h.entries the index of its account name, so the names are built
  // once per customer. byCustomer holds half-open ranges of h.entries; the index is taken before
  // push_back, so the third customer's entries get 2.
  std::vector<uint32_t> accountOf(h.entries.size(), 0);
  for (const std::string& id : customers) {
    const auto range = h.byCustomer.at(id);
    for (size_t i = range.first; i < range.second; ++i)
      accountOf[i] = static_cast<uint32_t>(receivables.size());
    receivables.push_back(ReceivableAccount(id));
  }
  // The day's date as written, and as stored (a stored date that is not a
  // real one is ordered, and written, at another day: it is named).
  int lastDay = -1;
  std::string date, stored;
  // The entries are read in date order across the customers: each read is
  // a cache miss unless asked for ahead.
  constexpr size_t kAhead = 16;
  for (size_t k = 0; k < period.size(); ++k) {
    if (k + kAhead < period.size()) {
      const char* next = reinterpret_cast<const char*>(&h.entries[period[k + kAhead]]);
      for (size_t line = 0; line < sizeof(PostedEntry); line += 64) __builtin_prefetch(next + line);
    }
    const size_t i = period[k];
    const PostedEntry& e = h.entries[i];
    if (e.day != lastDay) {
      lastDay = e.day;
      date = IsoDate(e.day);
      stored = DateOfDay(e.day);
    }
    const std::string& account = receivables[accountOf[i]];
    const long long cents = Cents(e.amount);
    // An opening balance goes against equity, not income. Its past due amount is only a remark on
    // the entry's first line, and it counts as an entry but not as a transaction.
    if (e.source == HistorySource::kOpening) {
      out += date;
      out += " Opening Balance  ; " + std::string(kOpeningHistoryName) + ", past due ";
      AppendMoney(out, Cents(e.pastDue));
      out += '\n';
      AppendPosting(out, account, cents);
      AppendPosting(out, kOpeningAccount, -cents);
      out += '\n';
      ++j.openings;
      ++j.entries;
      continue;
    }
    // Only the description and the tax are read from the record: decoding
    // it whole for every entry of a year costs more than the rest.
    namespace T = transaction_layout;
    const int n = e.summaryNo;
    const bool counted = IsChargeSummary(n) || IsPaymentOrCredit(n);
    // The leading "; " turns the whole line into a comment: the transaction stays visible but gets
    // no postings, and the continue further down keeps it out of the counts of transactions and
    // entries.
    if (!counted) out += "; ";
    out += date;
    out += " (";
    AppendCode(out, e.file, e.record);
    out += ") ";
    AppendText(out, e.posted.substr(T::DESCR.offset, T::DESCR.width));
    out += "  ; ";
    if (e.source == HistorySource::kBilling) {
      AppendText(out, e.billing);
      out += ".PST";
    } else {
      out += SourceName(e.source);
    }
    if (e.date != stored) {
      out += ", dated ";
      AppendText(out, e.date);
    }
    if (!counted) {
      out += ": summary category " + std::to_string(n) + ", which changes no customer's owed\n\n";
      ++j.notCounted;
      continue;
    }
    out += '\n';
    AppendPosting(out, account, cents);
    // Payments and category 21 go whole to one account. Otherwise the tax is split off, with the
    // income share found by subtraction in cents: 107.00 with 7.00 tax posts 107.00, -100.00 and
    // -7.00, which sums to zero whatever the rounding.
    if (n == 1 || n == 21) {
      AppendPosting(out, accounts[static_cast<size_t>(n)], -cents);
    } else {
      const long long tax = Cents(RoundToCents(Get(e.posted, T::SALESTAX)));
      AppendPosting(out, accounts[static_cast<size_t>(n)], -(cents - tax));
      if (tax != 0) AppendPosting(out, kSalesTaxAccount, -tax);
    }
    out += '\n';
    ++j.transactions;
    ++j.entries;
  }
  j.entries += j.broughtForward;
  return j;
}

JournalWrite WriteJournal(FileSystem& fs, std::string_view file, const PostedHistory& h,
                          const SummaryTable& summary, std::string_view from, std::string_view to,
                          std::string_view dataFolder) {
  JournalWrite w;
  w.journal = BuildJournal(h, summary, from, to, dataFolder);
  // A failure can still leave the new text in the file. Then ok is set while error stays filled,
  // so a caller has to look at both.
  if (!fs.ReplaceWhole(file, w.journal.text)) {
    w.error = fs.LastError().empty() ? std::string(file) + " cannot be written" : fs.LastError();
    if (fs.LastFailureChangedFile()) w.ok = true;  // in place; only the folder sync failed
  } else {
    w.ok = true;
  }
  w.journal.text.clear();
  w.journal.text.shrink_to_fit();
  return w;
}

}  // namespace relk
