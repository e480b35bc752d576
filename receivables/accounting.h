// The accounting of the receivables program: what each summary category
// stands for, the signs of stored amounts, sales tax, the summary rule, and
// what one transaction does to its customer, its transaction category and
// the summary table. Plain functions over records; no screen, no file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/customer_file.h"
#include "common/summary_file.h"
#include "common/transaction_file.h"
#include "common/transcat_file.h"

namespace relk {

// ---- Roles of the summary categories ---------------------------------------
// 1 payments; 2 to 5 the income side of the charges, kept by the program;
// 6 applied credits and 23 credits; 7 to 20 charges; 21 sales tax; 22
// service charges.

// 7 to 22: raises what the customer owes.
bool IsChargeSummary(int summaryNo);
// 1, 6 and 23: lowers what the customer owes.
bool IsPaymentOrCredit(int summaryNo);
// 2 to 5: never typed; posting keeps them.
bool IsIncomeSide(int summaryNo);
// 7, 8, 21, 22, 23 cannot be named in category maintenance, so entry takes
// them without a name; every other summary category must be defined.
bool NeedsNoName(int summaryNo);

// SUMMARYNO and TRANSCAT are stored as singles; a number is taken from them
// as the transaction report takes it (nearest whole number, halves to even).
int SummaryNumberOf(const TransactionRecord& t);
int CategoryNumberOf(const TransactionRecord& t);

// ---- What entry accepts -----------------------------------------------------

enum class CategoryChoice {
  kNone,         // 0: no transaction category
  kOk,           // a live category
  kOutOfRange,   // below 0 or above the count
  kPlaceholder,  // TITLE begins with "*"
  kDeleted,      // ACTIVE "D"
};
// category: the record of number n when 1 <= n <= count, else nullptr.
CategoryChoice CheckCategoryChoice(int n, int count, const TransCatRecord* category);

enum class SummaryChoice {
  kOk,
  kOutOfRange,  // not 1 to 23
  kIncomeSide,  // 2 to 5: kept by the program, never typed
  kUndefined,   // a summary category that must be defined and is not
};
SummaryChoice CheckSummaryChoice(int summaryNo, const SummaryTable& table);

// ---- Amounts ----------------------------------------------------------------

// TOTAL from a category: RoundToCents(FACTOR x QUANTITY).
double CategoryAmount(double factor, double quantity);
// The amount entry offers from a category: CategoryAmount without its sign.
// The operator types positive amounts and the summary category gives the
// stored sign, so a payment or credit category kept at FACTOR -1 offers
// the same amount as one at 1.
double OfferedAmount(double factor, double quantity);

// Sales tax applies to a charge in 7 to 20 or 22 whose transaction category
// is TAXABLE "Y", for a customer that is not EXEMPT "Y". category is
// nullptr for a transaction without one (no tax).
bool TaxApplies(int summaryNo, const TransCatRecord* category, const CustomerRecord& customer);
// The tax of total at taxRate where tax applies, else 0: total in cents
// times the rate as the decimal of at most five places it was typed as,
// rounded to the cent with half a cent away from zero (20.25 at 0.06 is
// 1.215, so 1.22), in the form RoundToCents gives.
double SalesTaxFor(double total, int summaryNo, const TransCatRecord* category,
                   const CustomerRecord& customer, double taxRate);

// What the operator types, as positive amounts.
struct EntryValues {
  std::string tid;      // the customer's ID as stored (12)
  std::string date;     // YYMMDD
  int transCat = 0;     // 0: none
  int summaryNo = 0;    // 1, 6 to 23
  double quantity = 1;  // "Quantity/Amount"
  double amount = 0;    // positive
  double salesTax = 0;  // positive; 0 unless tax applies
  std::string descr;
  std::string comment;  // the check number for a payment (category 1)
};
// The record to store: a charge keeps its positive TOTAL, a payment or
// credit gets a negative one (SALESTAX likewise); QUANTITY as typed.
// POSTED, BILLED and DELETED "1"; TRANSID is set when the record is saved.
TransactionRecord MakeTransaction(const EntryValues& v);
// The values of a stored record as the entry screen shows them (positive).
EntryValues EntryValuesOf(const TransactionRecord& t);

// A shown date ("MM/DD/YY" with format "A", else "DD/MM/YY"; the slashes may
// be any non-digit) as YYMMDD, when it is a real calendar date. The year may
// be given in four digits when YY holds it (1980 to 2079: YY below 80 is
// 20YY); the six digits alone ("033190") are taken in the same order.
std::optional<std::string> StoredDate(std::string_view shown, char dateFormat);

// Why a transaction date (YYMMDD) may be a typing mistake: before the last
// billing (lastBilling YYMMDD, "" when there was none) or more than
// kDaysAheadAllowed days after today (YYMMDD).
enum class DateDoubt { kNone, kBeforeLastBilling, kFarAhead };
inline constexpr int kDaysAheadAllowed = 45;
DateDoubt DoubtAboutDate(std::string_view date, std::string_view today,
                         std::string_view lastBilling);

// ---- The summary rule -------------------------------------------------------

// What one transaction adds to the summary categories: TOTAL to its
// SUMMARYNO and SALESTAX to 21, as the transaction report totals it, and
// the income side: SALESTAX off 4; a charge in 7 to 20 takes TOTAL off 2
// (SALESTAX not 0) or off 3, one in 21 off 4, one in 22 off 5.
struct SummaryEffect {
  struct Part {
    int summaryNo = 0;  // 1 to 23
    double amount = 0;
  };
  std::array<Part, 4> parts{};
  int count = 0;
};
// A transaction whose SUMMARYNO lies outside 1 to 23 has no effect.
SummaryEffect SummaryRuleOf(const TransactionRecord& t);

// 23 running totals (entry i: summary category i + 1), the form of
// SUMMARY.CAT's amounts and of a billing summary record.
using SummaryAmounts = std::array<double, kSummaryCount>;
// Adds the rule's amounts of t, each as RoundToCents(old + change).
void AddSummaryRule(const TransactionRecord& t, SummaryAmounts& totals);

// ---- Applying a transaction ------------------------------------------------

// Owed = PASTDUE + BALANCE + CHARGES (CustomerRecord::OwedSum) to the cent:
// what the customer owes now.
double OwedBy(const CustomerRecord& c);
// What the customer still owes of the last statement: PASTDUE + BALANCE,
// which payments lower and charges since do not raise, never below 0 nor
// above what is owed now.
double UnpaidOfLastStatement(const CustomerRecord& c);
// The previous balance of the next statement: what the last statement
// billed, PASTDUE + BALANCE + PAYMENTS (the payments since put back).
double PreviousBalance(const CustomerRecord& c);

// Posting to the customer (owed changes by TOTAL + SALESTAX): a charge adds
// TOTAL + SALESTAX to CHARGES and YTD; a payment or credit adds
// a = -(TOTAL + SALESTAX) to PAYMENTS and takes a off PASTDUE first, down to
// 0, then off BALANCE (a < 0, a reversed payment, adds to BALANCE). A
// payment (1) with a > 0 also sets LASTAMT = a, CKNO from COMMENT and CKDATE
// from TDATE shown in dateFormat. Other summary numbers change nothing.
void ApplyToCustomer(const TransactionRecord& t, CustomerRecord& c, char dateFormat);

// How the transaction counts for its transaction category's USED.
enum class UseCount { kPosting = 1, kReversal = -1 };
// USED + 1 (a reversal: - 1), TOTAL + TOTAL, QUANTITY + QUANTITY.
void ApplyToCategory(const TransactionRecord& t, TransCatRecord& cat, UseCount use);
// The summary rule's amounts added to SUMAMOUNT, and SUMSTATUS "U" on every
// category the rule touches (its SUMMARYNO, the income side, 21 and 4 when
// SALESTAX is not 0).
void ApplyToSummary(const TransactionRecord& t, SummaryTable& table);

// ---- Reversal ---------------------------------------------------------------

// The COMMENT of the reversal of record TRANSID of file fileName (the bare
// DOS name, as "MARCH.TRN"): "REVERSES MARCH.TRN #12".
std::string ReversalComment(std::string_view fileName, int transId);
// The reversal of t: same TID, TRANSCAT and SUMMARYNO, negated TOTAL,
// SALESTAX and QUANTITY, DESCR "REVERSAL", COMMENT as above, the given date
// (YYMMDD), posted, not billed, not deleted. TRANSID is set when saved.
TransactionRecord ReversalOf(const TransactionRecord& t, std::string_view fileName,
                             std::string_view date);
// A record made by ReversalOf (DESCR "REVERSAL", COMMENT "REVERSES ...").
bool IsReversal(const TransactionRecord& t);

}  // namespace relk
