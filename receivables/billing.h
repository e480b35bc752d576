// The billing run: at the end of a cycle every customer is billed once. The
// run posts what is left unposted in the period's transaction file, charges
// the automatic categories and the late charges into it, numbers one
// statement per customer that owes or had activity, writes the billing
// register NAME.REG, the billing summary NAME.BSM, the statements NAME.STM
// and the closed posting log NAME.PST, adds NAME.BSM to RELK.SUM, ages every
// customer, marks every transaction of the period billed, writes the last
// statement number back to RELK.SYS and keeps the previous version of every
// file it replaces in the folder NAME.BAK (for the void) -- all in one
// commit. Plain functions; no screen.
//
// Use (the billing screen):
//   BillingDateCheck d = CheckBillingDate(history, date);     // refuse or ask (billing_history.h)
//   BillingName n = CheckBillingName(fs, prefix, typed);      // asked again unless kOk
//   BillingPlanResult p = PlanBilling(fs, prefix, request);   // show p.plan, then
//                                                             // "Bill These <Title>s (Y or N): "
//   BillingResult r = RunBilling(fs, std::move(p.plan));      // after "Y"
//   then send r.statementBytes to the printer stream when the operator
//   asked for it and the statement format prints (PrintsStatements), and
//   load RELK.SYS again (its last statement number changed). A result with
//   pending set means the commit stopped part way: say so and end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/system_file.h"
#include "receivables/billing_history.h"
#include "receivables/posting.h"

namespace relk {

// ---- The name of a billing --------------------------------------------------

enum class NameCheck {
  kOk,
  kEmpty,    // nothing left after cleaning
  kTooLong,  // more than 8 characters
  kUnsafe,   // a character a DOS name cannot hold
  kExists,   // NAME.REG, NAME.BSM, NAME.STM, NAME.PST or the kept files of NAME.BAK exist
};
struct BillingName {
  NameCheck check = NameCheck::kEmpty;
  std::string name;      // cleaned as the picker cleans: blanks gone, capitals, no extension
  std::string existing;  // kExists: the full name of the file that is there
};
BillingName CheckBillingName(const FileSystem& fs, std::string_view prefix, std::string_view typed);
// The notice for a name that is not kOk.
std::string NameProblem(const BillingName& n);

// The files of billing NAME (full DOS names).
std::string RegisterFileName(std::string_view prefix, std::string_view name);   // NAME.REG
std::string SummaryFileName(std::string_view prefix, std::string_view name);    // NAME.BSM
std::string StatementFileName(std::string_view prefix, std::string_view name);  // NAME.STM
std::string ClosedLogFileName(std::string_view prefix, std::string_view name);  // NAME.PST

// ---- The plan -----------------------------------------------------------------

struct BillingRequest {
  std::string date;        // billing date, YYMMDD (checked with CheckBillingDate first)
  std::string periodFile;  // full DOS name of the period's transaction file
  std::string name;        // the billing's NAME (CheckBillingName gave kOk)
  std::string today;       // YYMMDD, for the history line
  // Records of the period file that posting questions (PlanItem::questions)
  // and the operator answered "Y" for: posted with the others. Refused ones
  // are never posted.
  std::vector<int> postAlso = {};
};

enum class SkipReason {
  kNotDue,            // AUTODATE's day does not fall in this cycle
  kBlankBillTo,       // BILLTO is blank
  kNoCustomer,        // no customer with the BILLTO ID
  kInactive,          // the customer is not active ("A")
  kSummaryNotCharge,  // SUMNO not 7 to 20 or 22
  // A customer's plan (PLANS.DAT) only:
  kNoCategory,       // no category of that number in TRANS.CAT
  kCategoryDeleted,  // the category is deleted
  kPlaceholder,      // the category is a placeholder
  kNoQuantity,       // the plan's quantity is not above 0
};
std::string SkipReasonText(SkipReason r);

struct AutoCharge {
  int category = 0;
  std::string title;         // trimmed
  std::string tid;           // the customer's ID as stored
  std::string customerName;  // trimmed
  // The number of billing days in the cycle (1 for AUTODATE 0), times the
  // quantity of a plan.
  double quantity = 0;
  double total = 0;
  double salesTax = 0;
};
struct AutoSkip {
  int category = 0;
  std::string title;   // trimmed
  std::string billTo;  // trimmed
  SkipReason reason = SkipReason::kNotDue;
};
struct LateCharge {
  std::string tid;
  std::string customerName;
  double due = 0;  // the unpaid part of the previous statement
  double total = 0;
};

// The register's column totals.
struct BillingTotals {
  int statements = 0;
  double previous = 0;
  double payments = 0;
  double charges = 0;
  double billed = 0;
};

// The new content of every file of the commit, with the billing's own
// files; computed by PlanBilling, written by RunBilling.
struct BillingContents {
  struct File {
    std::string name;  // full DOS name ("RELK.SYS" for the system file)
    std::string bytes;
    bool remove = false;  // removed instead (never by a billing)
  };
  std::vector<File> files;    // in commit order
  size_t statementsFile = 0;  // the index of NAME.STM among files
};

struct BillingPlan {
  BillingRequest request;
  SystemRecord system;  // RELK.SYS as read by the plan
  std::string prefix;
  bool firstOfMonth = false;         // late charges are made
  std::optional<HistoryEntry> last;  // the last standing billing

  // The period file's unposted, not deleted transactions: those marked post
  // (posting's own choice, and the questioned ones named in postAlso) are
  // posted in the billing commit; the others (refused, or questioned and not
  // answered "Y") stay unposted and unbilled. toPost counts the first,
  // leftUnposted the others. Its ledgers and file are taken by the billing
  // (empty in the plan).
  PostingPlan posting;
  int toPost = 0;
  int leftUnposted = 0;

  // The automatic charges: the categories' own ("Bill To"), in category
  // order, then the customers' plans, in PLANS.DAT's order.
  std::vector<AutoCharge> autoCharges;
  // Every automatic category and every plan not charged, with its reason.
  std::vector<AutoSkip> skipped;
  std::vector<LateCharge> lateCharges;

  int customers = 0;  // customers billed (statements)
  int firstStatement = 0;
  int lastStatement = 0;       // firstStatement - 1 when no statement
  BillingTotals totals;        // the register's totals
  int periodTransactions = 0;  // the log's and the run's own: what NAME.PST holds

  // Posting-log entries whose record in their file is no longer the one
  // posted (file gone, record changed): billed in NAME.PST and NAME.BSM but
  // not marked in the file. "MARCH.TRN #12" each.
  std::vector<std::string> unmarked;
  // Posting-log entries whose customer is no longer in CUSTOMER.MAS: in
  // NAME.PST and NAME.BSM but on no statement, so the register falls short
  // of NAME.BSM by their amounts. "MARCH.TRN #12 A100" each.
  std::vector<std::string> noCustomer;

  BillingContents contents;
};

enum class BillingRefusal {
  kNone,
  kTooManyRecords,    // the charges would take the period file past 32 767 records
  kStatementNumbers,  // the statement numbers would pass 999 999
  kAmountTooLarge,    // a register amount does not fit "#######.##"
  kNoCustomers,       // CUSTOMER.MAS is missing or empty: nobody to bill
  kDamagedAmount,     // an amount the billing would add, or add to, is damaged (error names
                      // its record; damaged_amounts.h)
  kFailed,            // a file could not be read or is damaged (error)
};
struct [[nodiscard]] BillingPlanResult {
  bool ok = false;
  BillingRefusal refusal = BillingRefusal::kFailed;
  std::string error;  // the message for the refusal
  BillingPlan plan;
  explicit operator bool() const { return ok; }
};
// Reads RELK.SYS, the ledgers, the period file, the history and RELK.SUM and
// works the whole run out in memory; writes nothing. A period transaction
// with a damaged amount is refused by the posting and left unposted; a
// damaged amount anywhere else the billing adds refuses the billing: every
// customer's PASTDUE, BALANCE, CHARGES and PAYMENTS, every entry of the
// posting log, RELK.SUM, what the postings add to (DamageToPost) and the
// billing's own charges (from a category's FACTOR, a customer's LATECHG or
// the sales tax rate).
BillingPlanResult PlanBilling(FileSystem& fs, std::string_view prefix,
                              const BillingRequest& request);

// ---- The run --------------------------------------------------------------------

struct [[nodiscard]] BillingResult {
  bool ok = false;
  // Without ok: why nothing (or, with pending, not all) was written. With ok
  // (the billing is done): the statements could not be read back for the
  // printer stream, statementBytes is empty.
  std::string error;
  bool pending = false;  // the commit stopped part way; see CommitResult
  int statements = 0;
  int lastStatement = 0;       // RELK.SYS's last statement number now
  std::string statementBytes;  // NAME.STM as written, for the printer stream
  explicit operator bool() const { return ok; }
};
// Makes the folder NAME.BAK and carries the plan out in one commit. A
// failure before the commit leaves every file as it was.
BillingResult RunBilling(FileSystem& fs, const BillingPlan& plan);
// The same, handing the bytes of plan.contents to the commit instead of
// copying them (the plan's contents are empty afterwards, the rest of it
// stays): for a caller that keeps no plan to run again.
BillingResult RunBilling(FileSystem& fs, BillingPlan&& plan);

// ---- Reprint ---------------------------------------------------------------------

struct [[nodiscard]] ReprintResult {
  bool ok = false;
  std::string error;  // the file cannot be read
  std::string bytes;  // the statements numbered from..to, unchanged ("" when none)
  explicit operator bool() const { return ok; }
};
ReprintResult ReprintStatements(const FileSystem& fs, std::string_view stmFullName, int from,
                                int to);

}  // namespace relk
