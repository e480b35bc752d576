// Option 5: customers added from a CSV file. The first line names the
// columns (the export's names or the customer screen's line names, in any
// order, case, blanks and punctuation ignored); every row is checked as the
// customer screen checks a typed customer, and the rows taken are added in
// one rewrite of CUSTOMER.MAS, in ID order, as the add puts them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/context.h"
#include "common/csv.h"
#include "common/customer_file.h"
#include "common/record_file.h"

namespace relk {

// What a file would add, without a screen.
struct [[nodiscard]] CustomerImport {
  std::string error;  // the file as a whole cannot be taken (the rows are not looked at)
  CsvEncoding encoding = CsvEncoding::kAscii;
  char separator = ',';
  int rows = 0;                             // data rows read
  std::vector<std::string> unknownColumns;  // named on the header line, ignored
  std::vector<std::string> amountColumns;   // the export's amounts: set by opening balances
  std::vector<CustomerRecord> accepted;     // in ID order
  std::vector<std::string> refused;         // "line 17: Name is 34 characters, at most 30"
  std::vector<std::string> notes;           // rows taken that deserve a look
  bool tooMany = false;                     // the file would hold more than 32 767
  int total = 0;                            // records on file after the add
};

// The rows of a CSV file checked against the customers on file.
CustomerImport PlanCustomerImport(const Context& ctx, std::string_view bytes,
                                  const RecordSet& customers);

// The customers on file with the accepted ones put in their places, as
// adding them one after another puts them.
RecordSet WithImportedCustomers(const RecordSet& customers,
                                const std::vector<CustomerRecord>& accepted);

// The import on the screen: the file's name, the preview a screen at a
// time, "Add These <Title>s (Y or N): ", and the one rewrite.
void ImportCustomers(Context& ctx);

}  // namespace relk
