// The list of a transaction file's records, opened with Enter at "Record
// Number (ENTER for List): ": one transaction a line, a screen at a time,
// to choose the one to change, delete or reverse.
#pragma once

#include <string>
#include <string_view>

#include "common/context.h"
#include "common/transaction_file.h"

namespace relk {

// Record n's line: its number, ID, date (in the date format), description,
// amount (TOTAL as stored) and status letter (StatusLetter).
std::string TransactionLine(const TransactionRecord& t, int n, char dateFormat);

// The list of the file's records, the record start highlighted first; the
// record chosen with Enter, 0 after Escape or a file that cannot be read
// (told).
int ChooseTransaction(Context& ctx, const std::string& fullName, int start);

}  // namespace relk
