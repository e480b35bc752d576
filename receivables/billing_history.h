// The billing history: one text line per billing, per void of a billing and
// per close of the year, in BILLING.HST in the data folder. The last billing
// date, and whether a billing is the first of its calendar month, come from
// it; nothing else reads it.
//
// Each line is ended by CR LF and laid out in fixed columns (counted from 1):
//   1-6    what happened: "BILLED", "VOIDED" or "CLOSED"
//   8-13   the billing date, YYMMDD (VOIDED: the date of the billing voided;
//          CLOSED: the day the year was closed)
//   15-22  the billing's NAME, blank-padded (CLOSED: "YTDyy")
//   24-29  first statement number, "######" (0 when none)
//   31-36  last statement number
//   38-42  the number of statements, "#####"
//   44-55  previous-balance total, "#########.##" (the register's columns)
//   57-68  payments total
//   70-81  charges total
//   83-94  billed total
//   96-101 the day the line was written, YYMMDD
// A VOIDED line repeats the figures of the billing it undoes. A billing
// stands unless a later VOIDED line names it; only standing billings count
// for the last billing date and for the first billing of a month.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"

namespace relk {

inline constexpr std::string_view kBillingHistoryName = "BILLING.HST";

enum class HistoryKind { kBilled, kVoided, kClosed };

struct HistoryEntry {
  HistoryKind kind = HistoryKind::kBilled;
  std::string date;  // YYMMDD
  std::string name;  // NAME of the billing (up to 8), or "YTDyy"
  int firstStatement = 0;
  int lastStatement = 0;
  int statements = 0;
  double previous = 0;  // the register's column totals
  double payments = 0;
  double charges = 0;
  double billed = 0;
  std::string written = "";  // YYMMDD, the day the line was written
};

// The line as stored, without CR LF.
std::string FormatHistoryLine(const HistoryEntry& e);
// nullopt for a line that is not one of the three kinds.
std::optional<HistoryEntry> ParseHistoryLine(std::string_view line);
// The history's bytes with the line added, CR LF ended (a last line
// without its CR LF gets one first).
std::string WithHistoryLine(std::string bytes, const HistoryEntry& e);

struct BillingHistory {
  std::vector<HistoryEntry> entries;  // in the order written

  // The last billing that stands (not voided); nullopt: no earlier billing.
  std::optional<HistoryEntry> LastBilling() const;
  // Is there a standing billing dated in the calendar month of yymmdd?
  bool BilledInMonth(std::string_view yymmdd) const;
};

struct [[nodiscard]] HistoryRead {
  bool ok = false;
  std::string error;  // the file is there but cannot be read
  BillingHistory history;
  std::string bytes;  // the file as read ("" when missing)
};
// prefix + BILLING.HST; a missing file is an empty history. Lines that are
// not history lines are kept in bytes and skipped.
HistoryRead ReadBillingHistory(const FileSystem& fs, std::string_view prefix);

// ---- Dates --------------------------------------------------------------

// A YYMMDD date as a day number (days since 1 January 1900), for
// comparisons and differences; YY below 80 is 20YY, else 19YY. nullopt
// when the text is not a real calendar date.
std::optional<int> DayNumber(std::string_view yymmdd);
// The six digits YYMMDD of a year (0 to 99), month and day.
std::string YymmddOf(int yy, int mm, int dd);
// The YYMMDD date of a day number.
std::string DateOfDay(int day);

enum class DateCheck {
  kOk,
  kNotLater,  // not later than the last billing: refused
  kSoon,      // less than 20 days after the last billing: ask
};
struct BillingDateCheck {
  DateCheck check = DateCheck::kOk;
  std::string lastDate;  // YYMMDD of the last billing ("" when none)
};
BillingDateCheck CheckBillingDate(const BillingHistory& h, std::string_view yymmdd);
// "Last Billing Was <date>. Bill Again (Y or N): " with the last billing date
// shown in the date format (kSoon); the refusal's message (kNotLater).
std::string BillAgainQuestion(const BillingDateCheck& c, char dateFormat);
std::string DateRefusal(const BillingDateCheck& c, char dateFormat);

}  // namespace relk
