// Ageing of what the customers owe, balance-forward as the billing bills:
// every charge is aged by its date, payments and credits go to the oldest
// charges first, and what is left of a payment (a credit balance) stands in
// Current as a negative figure. The figures come from the posted history
// (history.h). Plain functions; no screen.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/filesystem.h"
#include "receivables/history.h"

namespace relk {

// The four columns, in cents: Current (0 to 30 days), 31-60, 61-90 and
// over 90 days old at the date aged to.
enum AgeColumn { kAgeCurrent = 0, kAge31To60 = 1, kAge61To90 = 2, kAgeOver90 = 3 };
inline constexpr size_t kAgeColumns = 4;

struct Ageing {
  std::array<int64_t, kAgeColumns> cents{};
  int64_t TotalCents() const { return cents[0] + cents[1] + cents[2] + cents[3]; }
  double Amount(size_t column) const { return static_cast<double>(cents[column]) / 100.0; }
  double Total() const { return static_cast<double>(TotalCents()) / 100.0; }
  bool operator==(const Ageing&) const = default;
};

// One amount as ageing sees it, in the order posted: day is a day number
// (DayNumber), cents what it changes the owed by (a payment negative), and
// pastDueCents the part of it already past due at day (aged as at least 30
// days old there).
struct AgeingItem {
  int day = 0;
  int64_t cents = 0;
  int64_t pastDueCents = 0;
};

// To the cent, halves away from zero.
int64_t CentsOf(double amount);

// The column of an amount dated day, aged to asOfDay (a later day counts
// as Current).
AgeColumn ColumnOf(int day, int asOfDay);

// The items (in the order posted) aged to asOfDay; items dated after it
// are left out. The columns sum to the items' sum.
Ageing AgeItems(std::span<const AgeingItem> items, int asOfDay);

// A history entry as an item. An entry without a real date (day 0: a
// carried amount of an installation with no posting yet, an opening balance
// with a damaged date) stands at asOfDay.
AgeingItem ItemOf(const PostedEntry& e, int asOfDay);

// A customer's history entries (in history order) aged to asOfDay.
Ageing AgeEntries(std::span<const PostedEntry> entries, int asOfDay);

// ---- The aged receivables report ---------------------------------------------

struct AgedLine {
  std::string id;    // the ID as CUSTOMER.MAS holds it (without blanks when not on file)
  std::string name;  // NAME of CUSTOMER.MAS, trailing blanks off ("" when not on file)
  Ageing ageing;
};
struct AgedReceivables {
  bool ok = false;
  std::string error;            // the first file of the history that could not be read well
  std::string asOf;             // YYMMDD
  std::vector<AgedLine> lines;  // every customer owing or owed at asOf, in ID order
  Ageing totals;                // the lines summed
};

// The report from a loaded history and the names of CUSTOMER.MAS (ID
// without blanks -> name).
// A customer of CUSTOMER.MAS as the report shows it: its ID as stored
// (leading and trailing blanks off) and its name.
struct AgedName {
  std::string id;
  std::string name;
};
AgedReceivables AgeReceivables(const PostedHistory& h,
                               const std::unordered_map<std::string, AgedName>& names,
                               std::string_view asOf);

// Reads the history and CUSTOMER.MAS of prefix and ages every customer to
// asOf (YYMMDD). ok false, with the error, when a file of the history cannot
// be read or is damaged: the figures would be wrong.
AgedReceivables LoadAgedReceivables(const FileSystem& fs, std::string_view prefix,
                                    std::string_view asOf);

// The report as CSV for a spreadsheet: a header line
// "ID,Name,Current,31-60,61-90,Over 90,Total", then a line per customer;
// texts in double quotes (a quote doubled), amounts as -1234.56; CR LF.
std::string AgedCsv(const AgedReceivables& r);

// The CSV file's bare name for the date aged to: AGEDyymmdd.CSV.
std::string AgedCsvName(std::string_view asOf);

}  // namespace relk
