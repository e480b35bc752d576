// Opening balances read from a CSV file: the first line names the columns
// (the ID, "Past Due" and "Balance"; "YTD", "Last Payment", "Check Number"
// and "Check Date" may follow, or the customer export's names of them), in
// any order, case, blanks and punctuation ignored. Each row is checked as a
// typed opening balance is; the rows taken are saved in one commit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/csv.h"
#include "receivables/ledgers.h"
#include "receivables/opening_balances.h"

namespace relk {

// The settings the rows are read with.
struct OpeningImportSettings {
  std::string idTitleCapitalised;  // "Customer"
  std::string idAbbrev;            // the export's ID column is this and "TID"
  char dateFormat = 'A';           // the check date as the date format shows it
  int amountDigits = 6;            // digits before the point of a typed amount
};

struct [[nodiscard]] OpeningImport {
  std::string error;  // the file as a whole cannot be taken
  CsvEncoding encoding = CsvEncoding::kAscii;
  char separator = ',';
  int rows = 0;
  std::vector<std::string> ignoredColumns;
  std::vector<OpeningBalance> accepted;  // in the order of the file
  std::vector<std::string> names;        // the name of each accepted customer
  std::vector<std::string> refused;      // "line 4: Customer ID X is not on file"
  double controlTotal = 0;               // the owed of the accepted rows
};

OpeningImport PlanOpeningImport(std::string_view bytes, const Ledgers& ledgers,
                                const OpeningImportSettings& settings);

// An amount as the opening balance fields take it: blanks around it, "-"
// first, at most digits digits before the point and two after it; empty is
// 0. nullopt for anything else.
std::optional<double> OpeningAmount(std::string_view text, size_t digits);

}  // namespace relk
