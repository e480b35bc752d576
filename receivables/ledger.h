// The ledger of one customer for the account inquiry: every entry of its
// posted history (history.h), across the months, as a line with the
// running balance, and whether that balance ends at what CUSTOMER.MAS says
// the customer owes. Plain functions; no screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "receivables/history.h"

namespace relk {

struct LedgerLine {
  std::string date;  // YYMMDD as the history dates the entry ("" none)
  // The transaction file (bare DOS name) and record a transaction came
  // from; "" and 0 for an opening balance or a carried entry.
  std::string file;
  int record = 0;
  // The transaction's DESCR without trailing blanks; "Opening Balance";
  // "Balance Carried Forward".
  std::string description;
  // A charge (summary 7 to 22) as it adds to the balance (a reversed charge
  // is negative); an opening or carried amount of 0 or more.
  std::optional<double> charge;
  // A payment or credit (1, 6, 23) as the figure that comes off the balance
  // (a payment of -50.00 is 50.00); an opening or carried credit balance.
  // Neither column: a summary number that changes nothing owed.
  std::optional<double> credit;
  double balance = 0;  // after this line, to the cent
};

struct CustomerLedger {
  std::vector<LedgerLine> lines;  // in history order
  double balance = 0;             // the last line's running balance (0: no lines)
  double owed = 0;                // OwedBy of CUSTOMER.MAS (0: not in the file)
  bool inCustomerFile = false;
  // Set when the balance is not what CUSTOMER.MAS says is owed (the
  // identity of history.h, for this customer).
  std::optional<HistoryDifference> difference = std::nullopt;
};

// The ledger of the customer with this ID (blanks ignored).
CustomerLedger LedgerOf(const PostedHistory& h, std::string_view id);

// ---- The ledger as text lines of the screen ---------------------------------

// The column widths of one ledger: each figure column as wide as its widest
// figure (at least 10, the "#######.##" of the other lists), the file as
// wide as its longest name (at least 4), the description the room left of
// 80 columns (at least 0; then the line is cut at 80).
struct LedgerColumns {
  size_t file = 4;
  size_t description = 0;
  size_t charge = 10;
  size_t credit = 10;
  size_t balance = 10;
};
LedgerColumns ColumnsOf(const CustomerLedger& ledger);

// A figure in "#######.##", widened by as many digits as it needs.
std::string LedgerFigure(double value);

// "DATE     FILE   REC DESCRIPTION ... CHARGE PAY/CREDIT    BALANCE".
std::string LedgerHeading(const LedgerColumns& c);
// A line: the date in the configured format, file and record, description,
// charge, payment or credit, balance; at most 80 characters.
std::string LedgerLineText(const LedgerLine& line, const LedgerColumns& c, char dateFormat);

}  // namespace relk
