/*
 * Turns billing history lines into entries and back, and answers from them which billing still
 * stands and whether a new billing date is acceptable. ReadBillingHistory parses the file into
 * entries in file order; LastBilling and BilledInMonth walk them backwards, cancelling voided
 * billings on the way. CheckBillingDate builds on LastBilling and compares dates as day numbers,
 * so month and year ends need no special care.
 */
#include "receivables/billing_history.h"

#include <algorithm>

#include "common/codec.h"
#include "common/numbers.h"
#include "receivables/optional_file.h"

namespace relk {

namespace {

// The order must match HistoryKind: the formatter uses the enum value as an index and the parser
// turns the position back into the enum.
constexpr std::string_view kKindTexts[] = {"BILLED", "VOIDED", "CLOSED"};

// One fixed column of a line: columns from..to, counted from 1.
std::string_view Slice(std::string_view line, size_t from, size_t to) {
  // A short line gives empty text for the columns it does not reach; without this test substr
  // could throw. In the 19 characters of "BILLED 240131 MARCH", columns 15 to 22 give "MARCH" and
  // 24 to 29 nothing.
  if (line.size() < from) return {};
  return line.substr(from - 1, to - from + 1);
}

std::string Money(double v) {
  return FormatMask(v, "#########.##");
}

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// The widths, with one blank between fields, add up to the 101 columns that ParseHistoryLine cuts
// at fixed places; changing a width here moves every later column.
std::string FormatHistoryLine(const HistoryEntry& e) {
  std::string line;
  line += kKindTexts[static_cast<int>(e.kind)];
  line += " " + PadTo(e.date, 6);
  line += " " + PadTo(e.name, 8);
  line += " " + FormatMask(e.firstStatement, "######");
  line += " " + FormatMask(e.lastStatement, "######");
  line += " " + FormatMask(e.statements, "#####");
  line += " " + Money(e.previous);
  line += " " + Money(e.payments);
  line += " " + Money(e.charges);
  line += " " + Money(e.billed);
  line += " " + PadTo(e.written, 6);
  return line;
}

std::string WithHistoryLine(std::string bytes, const HistoryEntry& e) {
  // Otherwise the new entry would run on from the unfinished line and not be parsed as a line of
  // its own.
  if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
  return bytes + FormatHistoryLine(e) + "\r\n";
}

std::optional<HistoryEntry> ParseHistoryLine(std::string_view line) {
  HistoryEntry e;
  std::string_view kind = Slice(line, 1, 6);
  auto it = std::find(std::begin(kKindTexts), std::end(kKindTexts), kind);
  if (it == std::end(kKindTexts)) return std::nullopt;
  e.kind = static_cast<HistoryKind>(it - std::begin(kKindTexts));
  e.date = TrimBlanks(Slice(line, 8, 13));
  // After this test date is exactly six digits, which lets BilledInMonth compare its first four
  // without further checks.
  if (!DayNumber(e.date)) return std::nullopt;
  e.name = TrimBlanks(Slice(line, 15, 22));
  if (e.name.empty()) return std::nullopt;
  e.firstStatement = static_cast<int>(NumericValue(Slice(line, 24, 29)));
  e.lastStatement = static_cast<int>(NumericValue(Slice(line, 31, 36)));
  e.statements = static_cast<int>(NumericValue(Slice(line, 38, 42)));
  e.previous = NumericValue(Slice(line, 44, 55));
  e.payments = NumericValue(Slice(line, 57, 68));
  e.charges = NumericValue(Slice(line, 70, 81));
  e.billed = NumericValue(Slice(line, 83, 94));
  e.written = TrimBlanks(Slice(line, 96, 101));
  return e;
}

namespace {

// The latest billing still standing that passes the test. Walking back,
// each VOIDED line undoes the latest billing of its name before it.
template <typename Test>
const HistoryEntry* LatestStandingBilling(const std::vector<HistoryEntry>& entries, Test test) {
  // Names of voids met so far that have not yet found their billing. For BILLED MARCH, BILLED
  // APRIL, VOIDED APRIL the walk notes APRIL, cancels the APRIL billing and arrives at MARCH.
  std::vector<std::string> voided;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (it->kind == HistoryKind::kVoided) {
      voided.push_back(it->name);
    } else if (it->kind == HistoryKind::kBilled) {
      auto v = std::find(voided.begin(), voided.end(), it->name);
      if (v != voided.end()) {
        // One void cancels one billing, so its name is used up here. A name billed again after its
        // void stands, because the walk meets that newer billing before the void.
        voided.erase(v);
        continue;
      }
      if (test(*it)) return &*it;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<HistoryEntry> BillingHistory::LastBilling() const {
  const HistoryEntry* last =
      LatestStandingBilling(entries, [](const HistoryEntry&) { return true; });
  if (last == nullptr) return std::nullopt;
  return *last;
}

bool BillingHistory::BilledInMonth(std::string_view yymmdd) const {
  return LatestStandingBilling(entries, [&](const HistoryEntry& e) {
           // Compares YYMM, so 240105 and 240131 match. An older standing billing can match even
           // when the last one is of another month.
           return e.date.substr(0, 4) == yymmdd.substr(0, 4);
         }) != nullptr;
}

HistoryRead ReadBillingHistory(const FileSystem& fs, std::string_view prefix) {
  HistoryRead r;
  const std::string name = std::string(prefix) + std::string(kBillingHistoryName);
  OptionalFile file = ReadIfPresent(fs, name);
  if (!file.ok()) {
    r.error = file.error;
    return r;
  }
  r.bytes = std::move(file.bytes);
  // A view into r.bytes, which must therefore stay unchanged while the loop runs.
  std::string_view rest = r.bytes;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::optional<HistoryEntry> e = ParseHistoryLine(line)) r.history.entries.push_back(*e);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  r.ok = true;
  return r;
}

// ---- Dates ------------------------------------------------------------------

namespace {

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12; DayNumber tests the month first and relies on the short circuit.
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

int FullYear(int yy) {
  // 79 becomes 2079 and 80 becomes 1980.
  return yy < 80 ? 2000 + yy : 1900 + yy;
}

}  // namespace

std::string YymmddOf(int yy, int mm, int dd) {
  auto two = [](int v) { return std::string{char('0' + v / 10 % 10), char('0' + v % 10)}; };
  return two(yy) + two(mm) + two(dd);
}

std::optional<int> DayNumber(std::string_view yymmdd) {
  std::string s = TrimBlanks(yymmdd);
  // Only digits get past here, so the stoi calls below cannot throw or meet a sign.
  if (s.size() != 6 || !IsDigits(s)) return std::nullopt;
  const int y = FullYear(std::stoi(s.substr(0, 2)));
  const int m = std::stoi(s.substr(2, 2));
  const int d = std::stoi(s.substr(4, 2));
  if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return std::nullopt;
  int days = 0;
  // For 240301 the years 1900 to 2023 give 45290 days, January and February 2024 add 60, and the
  // result is 45350; 1 January 1900 is day 0.
  for (int year = 1900; year < y; ++year) days += IsLeap(year) ? 366 : 365;
  for (int month = 1; month < m; ++month) days += DaysInMonth(y, month);
  return days + d - 1;
}

// Counts forward from 1 January 1900, so day must not be negative. The century is dropped: the
// text leads back to the same day number only for 1980 to 2079.
std::string DateOfDay(int day) {
  int y = 1900;
  while (day >= (IsLeap(y) ? 366 : 365)) day -= IsLeap(y++) ? 366 : 365;
  int m = 1;
  while (day >= DaysInMonth(y, m)) day -= DaysInMonth(y, m++);
  return YymmddOf(y % 100, m, day + 1);
}

BillingDateCheck CheckBillingDate(const BillingHistory& h, std::string_view yymmdd) {
  BillingDateCheck c;
  std::optional<HistoryEntry> last = h.LastBilling();
  if (!last) return c;
  c.lastDate = last->date;
  std::optional<int> day = DayNumber(yymmdd);
  std::optional<int> lastDay = DayNumber(last->date);
  // An unreal date leaves the answer at kOk, so callers must validate the date beforehand.
  if (!day || !lastDay) return c;
  // After a billing on 240131, that same day is kNotLater, 240219 (19 days on) is kSoon and 240220
  // is kOk.
  if (*day <= *lastDay) {
    c.check = DateCheck::kNotLater;
  } else if (*day - *lastDay < 20) {
    c.check = DateCheck::kSoon;
  }
  return c;
}

// Needs lastDate, which CheckBillingDate has filled whenever it answers kSoon or kNotLater; the
// same holds for DateRefusal.
std::string BillAgainQuestion(const BillingDateCheck& c, char dateFormat) {
  return "Last Billing Was " + DateText(c.lastDate, dateFormat) + ". Bill Again (Y or N): ";
}

std::string DateRefusal(const BillingDateCheck& c, char dateFormat) {
  return "The Billing Date Must Be Later Than the Last Billing (" +
         DateText(c.lastDate, dateFormat) + ")";
}

}  // namespace relk
