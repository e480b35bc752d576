// The transactions of one customer for the account inquiry: those of the
// posting log (posted since the last billing, whatever file they sit in)
// and those of a chosen transaction file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/record_file.h"
#include "common/transaction_file.h"
#include "receivables/posting_log.h"

namespace relk {

struct AccountLine {
  std::string file;  // bare DOS name of the file the transaction sits in
  int record = 0;
  TransactionRecord t;
  char status = 'U';  // StatusLetter: U, P, B or D as the transaction report shows it
};

// The lines of the customer with this ID (blanks ignored), in log order.
std::vector<AccountLine> LoggedTransactionsOf(const RecordSet& log, std::string_view id);
// The lines of the customer in a transaction file's records, in file order.
std::vector<AccountLine> FileTransactionsOf(const RecordSet& file, std::string_view fileName,
                                            std::string_view id);

struct [[nodiscard]] AccountTransactions {
  std::vector<AccountLine> lines;
  std::string error;  // the file could not be read (ReadTransactionFile): no lines
  bool ok() const { return error.empty(); }
};
// The customer's transactions: those of the posting log first, then those
// of the transaction file that the log does not hold already.
AccountTransactions TransactionsOfAccount(const FileSystem& fs, std::string_view fileName,
                                          const RecordSet& log, std::string_view id);

}  // namespace relk
