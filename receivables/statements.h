// The text of the customers' statements: one statement as print-stream bytes
// laid out by the statement settings of RELK.SYS, the statements of a range of
// numbers picked out of a statement file for a reprint, and the minimum
// payment. Plain functions; no screen, no file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/customer_file.h"
#include "common/summary_file.h"
#include "common/system_file.h"
#include "common/transaction_file.h"
#include "receivables/ageing.h"

namespace relk {

// The column a transaction's amount stands in: that of its summary category,
// as the customer's CHARGES and PAYMENTS count it, so the PAYMENTS and
// CHARGES totals of a statement are the sums of their columns. A reversal
// keeps the summary category of what it reverses and turns the amount's sign,
// so it stands in the same column with a minus sign.
enum class StatementColumn {
  kCharges,   // summary categories 7 to 22: the amount as it stands
  kPayments,  // 1, 6 and 23: the amount with its sign turned (a payment positive)
  kNeither,   // any other: counted in neither total; printed without an amount
};

// One transaction of the period on a statement.
struct StatementLine {
  std::string date;         // as the RELK.SYS date format shows it
  std::string description;  // the transaction's description
  double amount = 0;        // TOTAL + SALESTAX; payments and credits negative
  StatementColumn column = StatementColumn::kCharges;
  std::string yymmdd;  // the stored date, for the order of the lines
};

// The line of transaction t: its date in dateFormat, its description (a
// blank one: the title of its summary category in summary), TOTAL +
// SALESTAX and the column of its summary category.
StatementLine StatementLineOf(const TransactionRecord& t, const SummaryTable& summary,
                              char dateFormat);

struct StatementData {
  int number = 0;                    // statement number
  std::string date;                  // billing date as the RELK.SYS date format shows it
  CustomerRecord customer;           // name and address as stored
  double previous = 0;               // previous balance
  std::vector<StatementLine> lines;  // the period's transactions of this customer in posting order
  double payments = 0;               // PAYMENTS (positive: paid)
  double charges = 0;                // CHARGES
  double due = 0;                    // amount due = owed after the billing
  double pastDue = 0;                // the unpaid part of the previous statement
  // What is owed at the statement date by age, summing to due: the ageing
  // line (a statement made without it has none).
  std::optional<Ageing> ageing;
};

// The ageing line: "CURRENT", "31-60", "61-90" and "OVER 90", each with its
// amount in "######.##" after a blank, a blank between (67 characters).
std::string AgeingLineText(const Ageing& a);

// One statement as print-stream bytes (CP437, CR LF, ends with a form feed),
// laid out by RELK.SYS. The lines print in date order (yymmdd; a date that
// is not a calendar date after the others), in the order given within a
// date.
std::string FormatStatement(const SystemRecord& sys, const StatementData& d);

// The statements of a statement file (statements one after another, each
// ending with a form feed) whose numbers lie from..to, bytes unchanged.
std::string StatementsBetween(std::string_view stm, int from, int to);

// min(owed, max(MINPAYAMOUNT, RoundToCents(MINPAYFACTOR x owed))); 0 when
// owed <= 0.
double MinimumPayment(const SystemRecord& sys, double owed);

// False for statement format "X": the statement file is written but nothing
// is printed.
bool PrintsStatements(const SystemRecord& sys);

}  // namespace relk
