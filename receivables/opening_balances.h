// Opening balances, for an office that moves in from paper or a spreadsheet:
// a customer whose amounts are all 0 gets its past-due amount, balance,
// year-to-date amount and last payment set directly. Nothing else changes:
// no category, summary amount or billing file, so the first billing's
// previous-balance total equals the control list's total.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/customer_file.h"

namespace relk {

struct OpeningBalance {
  std::string tid;     // the customer's ID (blanks are ignored)
  double pastDue = 0;  // 0 or more
  double balance = 0;  // may be below 0 (a credit balance)
  double ytd = 0;
  double lastAmount = 0;    // last payment, 0 or more
  std::string lastCheckNo;  // digits, up to 7
  std::string lastDate;     // as the date format shows it (8), or blank
};

enum class OpeningCheck {
  kOk,
  kHasAmounts,        // CHARGES, BALANCE, PASTDUE, YTD, LASTAMT or PAYMENTS not 0
  kNegativePastDue,   // past due below 0
  kNegativeLastPaid,  // last payment below 0
  kBadCheckNumber,    // not digits, or more than 7
};
OpeningCheck CheckOpeningBalance(const CustomerRecord& c, const OpeningBalance& b);
std::string OpeningCheckText(OpeningCheck check);

// The customer with the opening amounts set (every amount rounded to cents).
CustomerRecord WithOpeningBalance(CustomerRecord c, const OpeningBalance& b);

// The owed the opening amounts give: past due + balance.
double OpeningOwed(const OpeningBalance& b);

struct [[nodiscard]] OpeningResult {
  bool ok = false;
  std::string error;      // a file problem or the first entry refused
  bool pending = false;   // the commit stopped part way; see CommitResult
  int refusedIndex = -1;  // the entry refused, when one is
  OpeningCheck check = OpeningCheck::kOk;
  double controlTotal = 0;
  explicit operator bool() const { return ok; }
};
// Sets the opening amounts of every entry in one commit of CUSTOMER.MAS and
// OPENING.HST (history.h), which gets one record per entry: its ID, date
// (YYMMDD, the day saved), PASTDUE and BALANCE. Nothing is written when any
// entry is refused (unknown customer, a check that fails, the same customer
// twice) or OPENING.HST cannot be read or is damaged.
OpeningResult SaveOpeningBalances(FileSystem& fs, std::string_view prefix,
                                  const std::vector<OpeningBalance>& entries,
                                  std::string_view date);

// The control list for the printer stream: a heading, one line per entry
// (ID, name, past due, balance, owed, YTD), and the total of the owed.
std::vector<std::string> OpeningControlList(const std::vector<OpeningBalance>& entries,
                                            const std::vector<std::string>& names,
                                            std::string_view companyName, std::string_view today,
                                            std::string_view idTitle);

}  // namespace relk
