/*
 * Turns the bytes of a CSV file into a plan of opening balances, and writes nothing itself. A
 * problem with the table or its headings sets plan.error and ends the work, while a problem in a
 * row adds a message to plan.refused and the next row is tried. A row's cells are sorted into an
 * OpeningBalance by the kind of their column, then the ID is looked up in the ledgers, and the row
 * must pass the same CheckOpeningBalance that saving uses. Accepted balances and names grow
 * together, so one index serves both.
 */
#include "receivables/opening_balances_import.h"

#include <unordered_map>

#include "common/codec.h"
#include "common/numbers.h"
#include "receivables/accounting.h"

namespace relk {
namespace {

// kIgnored stands for a heading that is not known; kZeroOnly cells are checked but never stored.
enum Column { kIgnored, kId, kPastDue, kBalance, kYtd, kLastPaid, kCheckNo, kCheckDate, kZeroOnly };

// The typed balance takes seven digits before the point, as its field.
constexpr size_t kBalanceDigits = 7;

// Keys go through CsvColumnKey here and again when a heading is looked up; both sides must use it
// or no heading would match.
std::unordered_map<std::string, Column> ColumnNames(const OpeningImportSettings& s) {
  std::unordered_map<std::string, Column> names;
  auto add = [&](Column c, std::initializer_list<std::string_view> list) {
    for (std::string_view n : list) names[CsvColumnKey(n)] = c;
  };
  add(kId, {"ID", "Customer ID", "TID"});
  names[CsvColumnKey(s.idTitleCapitalised + " ID")] = kId;
  names[CsvColumnKey(s.idAbbrev + "TID")] = kId;
  add(kPastDue, {"Past Due", "PASTDUE"});
  add(kBalance, {"Balance"});
  add(kYtd, {"YTD", "Year to Date"});
  add(kLastPaid, {"Last Payment", "LASTAMT"});
  add(kCheckNo, {"Check Number", "Last Check Number", "CKNO"});
  add(kCheckDate, {"Check Date", "Last Payment Date", "CKDATE"});
  // The export's running amounts: an opening balance has none.
  add(kZeroOnly, {"CHARGES", "PAYMENTS"});
  return names;
}

// The ID has no fixed name: it falls to the default, and callers put in the name built from the
// settings.
std::string_view ColumnName(Column c) {
  switch (c) {
    case kPastDue:
      return "Past Due";
    case kBalance:
      return "Balance";
    case kYtd:
      return "YTD";
    case kLastPaid:
      return "Last Payment";
    case kCheckNo:
      return "Check Number";
    case kCheckDate:
      return "Check Date";
    default:
      return "";
  }
}

}  // namespace

// Counts the digits on each side of the point and converts only text that passes. With digits 6,
// "-.5" passes, while "1234567", "12.345" and "1,234.00" are refused. Leading zeros count as
// digits too. A minus is accepted for any amount here; CheckOpeningBalance later refuses it where
// it is not allowed.
std::optional<double> OpeningAmount(std::string_view text, size_t digits) {
  std::string t = TrimBlanks(text);
  if (t.empty()) return 0.0;
  size_t i = t[0] == '-' ? 1 : 0;
  size_t whole = 0, decimals = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (t[i] == '.' && !point) {
      point = true;
    } else if (t[i] >= '0' && t[i] <= '9') {
      ++(point ? decimals : whole);
    } else {
      return std::nullopt;
    }
  }
  // The first test refuses a lone "-" or ".", which the loop lets through.
  if (whole + decimals == 0 || whole > digits || decimals > 2) return std::nullopt;
  return NumericValue(t);
}

OpeningImport PlanOpeningImport(std::string_view bytes, const Ledgers& ledgers,
                                const OpeningImportSettings& settings) {
  OpeningImport plan;
  CsvFile csv = ReadCsv(bytes);
  plan.encoding = csv.encoding;
  plan.separator = csv.separator;
  if (std::string problem = CsvTableProblem(csv); !problem.empty()) {
    plan.error = std::move(problem);
    return plan;
  }
  const auto names = ColumnNames(settings);
  const std::string idName = settings.idTitleCapitalised + " ID";
  std::vector<Column> columns;
  std::vector<std::string> headings;
  std::unordered_map<int, std::string> given;  // column kind -> heading
  for (const std::string& field : csv.rows[0].fields) {
    const std::string h = TrimBlanks(field);
    auto hit = names.find(CsvColumnKey(h));
    const Column c = hit == names.end() ? kIgnored : hit->second;
    if (c == kIgnored && !h.empty()) plan.ignoredColumns.push_back(h);
    if (c != kIgnored && c != kZeroOnly) {
      // Keyed by kind, not by heading, so "YTD" and "Year to Date" in one file clash. CHARGES and
      // PAYMENTS share one kind and may both be present, which is why kZeroOnly is left out.
      auto [was, fresh] = given.emplace(c, h);
      if (!fresh) {
        plan.error = "Two columns give the " +
                     std::string(c == kId ? std::string_view(idName) : ColumnName(c)) + ": " +
                     was->second + " and " + h + ".";
        return plan;
      }
    }
    columns.push_back(c);
    headings.push_back(h);
  }
  // Only nameless columns at the end are dropped, so they do not count in the width asked of each
  // row. One in the middle has to stay, because cells are matched to columns by position.
  while (!columns.empty() && columns.back() == kIgnored && headings.back().empty()) {
    columns.pop_back();
    headings.pop_back();
  }
  for (Column c : {kId, kPastDue, kBalance}) {
    if (!given.count(c)) {
      plan.error = "The first line names no " +
                   std::string(c == kId ? std::string_view(idName) : ColumnName(c)) + " column.";
      return plan;
    }
  }

  std::unordered_map<int, int> seen;  // customer record -> line
  for (size_t i = 1; i < csv.rows.size(); ++i) {
    const CsvRow& row = csv.rows[i];
    // Counts refused rows as well as accepted ones.
    ++plan.rows;
    const std::string at = "line " + std::to_string(row.line) + ": ";
    auto refuse = [&](const std::string& why) { plan.refused.push_back(at + why); };
    if (!row.problem.empty()) {
      // This message is added as it stands, without the line prefix that refuse puts in front.
      plan.refused.push_back(row.problem);
      continue;
    }
    if (std::string width = CsvRowWidthProblem(row, columns.size()); !width.empty()) {
      refuse(width);
      continue;
    }
    OpeningBalance b;
    std::string id, why;
    // Stops at the first bad cell, so a row gets one reason. Reading fields by column number
    // relies on the width check above.
    for (size_t k = 0; k < columns.size() && why.empty(); ++k) {
      const std::string t = TrimBlanks(row.fields[k]);
      const Column c = columns[k];
      auto amount = [&](double& into, size_t digits) {
        std::optional<double> v = OpeningAmount(t, digits);
        if (v) {
          into = *v;
        } else {
          why = std::string(ColumnName(c)) + " \"" + t + "\" is not an amount";
        }
      };
      switch (c) {
        case kIgnored:
          break;
        case kId:
          id = t;
          break;
        case kPastDue:
          amount(b.pastDue, static_cast<size_t>(settings.amountDigits));
          break;
        case kBalance:
          amount(b.balance, kBalanceDigits);
          break;
        case kYtd:
          amount(b.ytd, static_cast<size_t>(settings.amountDigits));
          break;
        case kLastPaid:
          amount(b.lastAmount, static_cast<size_t>(settings.amountDigits));
          break;
        case kCheckNo:
          // A blank cell passes and means no check number. Length is not tested here; more than 7
          // digits is refused by CheckOpeningBalance below.
          if (t.find_first_not_of("0123456789") != std::string::npos) {
            why = "Check Number \"" + t + "\" is not digits only";
          } else {
            b.lastCheckNo = t;
          }
          break;
        case kCheckDate:
          if (!t.empty()) {
            std::optional<std::string> stored = StoredDate(t, settings.dateFormat);
            if (!stored) {
              why = "Check Date \"" + t + "\" is not a valid date";
            } else {
              // The date is converted to its stored form and back, so what is kept is in the
              // configured format however the cell wrote it.
              b.lastDate = DateText(*stored, settings.dateFormat);
            }
          }
          break;
        case kZeroOnly: {
          std::optional<double> v = OpeningAmount(t, kBalanceDigits);
          // A blank cell reads as 0 and passes, as does "0.00"; "12.50" or text that is no amount
          // refuses the row.
          if (!v || *v != 0)
            why = headings[k] + " is \"" + t + "\": an opening balance has no charges or payments";
          break;
        }
      }
    }
    if (!why.empty()) {
      refuse(why);
      continue;
    }
    if (RemoveBlanks(id).empty()) {
      refuse("the " + idName + " is empty");
      continue;
    }
    const int record = ledgers.FindCustomer(ToUpper(id));
    if (record == 0) {
      refuse(idName + " " + ToUpper(id) + " is not on file");
      continue;
    }
    // Keyed by customer record, so different spellings of one ID meet here. The row claims its
    // customer before the amounts are checked: if it is refused below, a later row for the same
    // customer is still reported as a duplicate.
    auto [was, fresh] = seen.emplace(record, row.line);
    if (!fresh) {
      refuse(idName + " " + ToUpper(id) + " is on line " + std::to_string(was->second) + " too");
      continue;
    }
    const CustomerRecord customer = ledgers.Customer(record);
    // Takes the ID as the customer file holds it, not as the CSV spells it, so that
    // SaveOpeningBalances can look it up again.
    b.tid = customer.TID;
    const OpeningCheck check = CheckOpeningBalance(customer, b);
    if (check != OpeningCheck::kOk) {
      refuse(OpeningCheckText(check));
      continue;
    }
    plan.accepted.push_back(b);
    plan.names.push_back(TrimRight(customer.NAME));
    // Rounded after each addition, as SaveOpeningBalances does, so the planned total matches the
    // saved one for the same rows.
    plan.controlTotal = RoundToCents(plan.controlTotal + OpeningOwed(b));
  }
  return plan;
}

}  // namespace relk
