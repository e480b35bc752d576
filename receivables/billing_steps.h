// The steps of the billing plan (billing.h), in the order PlanBilling takes
// them: post the period, the automatic charges, the late charges, the run's
// own charges posted into the period file, the billed marks, the statements
// and the register, the ageing, the summaries and the contents of the
// commit. Each works on the ledgers in memory and reads no file unless it
// says so. Internal to the billing; declared here for its tests.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/billing_files.h"
#include "common/plans_file.h"
#include "common/record_file.h"
#include "common/transaction_file.h"
#include "receivables/ageing.h"
#include "receivables/billing.h"
#include "receivables/history.h"
#include "receivables/ledgers.h"

namespace relk::billing_steps {

// What the billing changes: the ledgers and the period file as the posting
// leaves them. Every transaction the billing posts is added to the posting
// log, so that at the end the log holds the period: what NAME.PST holds.
struct Work {
  Ledgers ledgers;
  RecordSet period{kTransactionRecordLength};
  std::string periodBare;  // the period file's bare DOS name, as the log names it
  int firstOwn = 0;        // log entries from this one on are the run's own charges (0: none)
};

// Post the period: the items of plan.posting marked post, and the questioned
// ones the operator answered "Y" for (request.postAlso), are posted into the
// work as option 3 posts them (ApplyPlan). Sets toPost and leftUnposted.
void PostThePeriod(BillingPlan& plan, Work& work, char dateFormat);
// Whether PostThePeriod posts the item.
bool PostedByTheBilling(const PlanItem& item, const BillingRequest& request);

// The damaged amounts the billing would add or add to (billing.h), each
// check the message naming the record, "" when there is none: the
// customers' running amounts and the posting log, before anything is
// posted; what posting the period would add to (before PostThePeriod); the
// run's own charges and what they add to (before PostOwnCharges; the
// automatic ones first, in their order, then the late ones); the first
// record of RELK.SUM.
std::string DamageInCustomersAndLog(const Ledgers& l);
std::string DamageInThePeriod(const BillingPlan& plan, const Ledgers& l);
std::string DamageInOwnCharges(const std::vector<TransactionRecord>& charges,
                               const std::vector<AutoCharge>& automatic, const Ledgers& l);
std::string DamageInYearToDate(std::string_view ytd);

// What each customer carries from the last statement, by customer record
// (entry 0 unused), taken after the period is posted.
struct Carried {
  std::vector<double> unpaid;    // UnpaidOfLastStatement
  std::vector<double> previous;  // PreviousBalance
};
Carried CarriedFromLastStatement(const Ledgers& l);

// The automatic charges of the categories due in this cycle (not yet
// posted), and every automatic category not charged with its reason.
// lastDay: the day number of the last billing, if any.
struct AutomaticCharges {
  std::vector<TransactionRecord> charges;  // in category order
  std::vector<AutoCharge> charged;
  std::vector<AutoSkip> skipped;
};
AutomaticCharges ChargeAutomatically(const Ledgers& l, std::string_view date,
                                     std::optional<int> lastDay, double taxRate);
// The charges of the customers' plans (PLANS.DAT), in the plans' order:
// each plan due in this cycle charges its active customer the category's
// FACTOR x the plan's quantity for each billing day, with tax, summary
// category and description as an automatic charge. Every plan not charged
// is listed with its reason (billTo: the plan's customer ID). Categories
// need not bill automatically themselves to be on a plan.
AutomaticCharges ChargePlans(const Ledgers& l, const std::vector<PlanRecord>& plans,
                             std::string_view date, std::optional<int> lastDay, double taxRate);
// Every category not deleted gets BILLED "0" when this run charged it, "1"
// otherwise.
void MarkCategoriesCharged(const std::vector<AutoCharge>& charged, Ledgers& l);

// How many times day d of a month (1 to 27) falls after the last billing and
// on or before the billing date; with no earlier billing, in the billing
// month up to the billing date.
int DaysDue(int d, std::optional<int> lastDay, std::string_view billDate);

// The late charges (not yet posted) of the customers with an unpaid part of
// the last statement and a late charge rate, in the customer file's order.
struct LateCharges {
  std::vector<TransactionRecord> charges;
  std::vector<LateCharge> listed;
};
LateCharges ChargeLate(const Ledgers& l, const std::vector<double>& unpaid, std::string_view date);

// The run's charges, numbered on from the end of the period file, appended
// to it and posted (PostToLedgers). false, with nothing changed, when the
// period file would pass 32 767 records.
bool PostOwnCharges(const std::vector<TransactionRecord>& charges, Work& work, char dateFormat);

// Mark billed: every transaction of the log (but the run's own, which are
// billed already) gets BILLED "0" in its own file and record, when that
// record is still the one posted (flags aside). Reads the other transaction
// files the log names, once each.
struct TouchedFile {
  bool present = false;
  RecordSet records{kTransactionRecordLength};
  bool changed = false;
};
struct Marking {
  bool ok = false;
  std::string error;                         // a file could not be read or is damaged
  std::map<std::string, TouchedFile> files;  // by bare name; the period file not among them
  std::vector<std::string> unmarked;         // "MARCH.TRN #12"
};
Marking MarkBilled(const FileSystem& fs, std::string_view prefix, Work& work);

// The statement numbers start after RELK.SYS's last statement number, a
// whole number from 0 to 999 999; nullopt when it is not.
std::optional<int> LastStatementNumber(const SystemRecord& sys);

// The statements and the register, in the customer file's order: one
// statement for every customer who owes or has a transaction in the log.
// Each statement's ageing line is at the billing date (date, YYMMDD): the
// history as it stood before the billing (history: its open log left out,
// for the log of the billing holds it) and then the billing's log.
struct StatementRun {
  BillingRefusal refusal = BillingRefusal::kNone;
  std::string error;
  std::string reg;  // NAME.REG
  std::string stm;  // NAME.STM
  BillingTotals totals;
  int lastStatement = 0;
  std::vector<std::string> noCustomer;  // "MARCH.TRN #12 A100"
};
StatementRun WriteStatements(const SystemRecord& sys, const Ledgers& l, const Carried& carried,
                             int lastStatement, std::string_view shownDate, char dateFormat,
                             const PostedHistory& history, std::string_view date);

// A statement's ageing at billDay: the customer's history entries but those
// of the open log, then the transactions of the billing's log (in the log's
// order). Anything dated after billDay counts at billDay. When that does
// not come to due (the history does not agree with CUSTOMER.MAS), the
// difference is aged as past due at the customer's first entry.
Ageing StatementAgeing(std::span<const PostedEntry> history,
                       const std::vector<TransactionRecord>& logged, int billDay, double due);

// Ageing: what is unpaid of the last statement becomes PASTDUE, the rest of
// what is owed BALANCE; CHARGES and PAYMENTS start again at 0.
void Age(Ledgers& l, const std::vector<double>& unpaid);

// The closed log NAME.PST (the log with every transaction billed, made in
// the log's own bytes) and the billing summary NAME.BSM (the summary rule
// over it).
struct Summaries {
  std::string closedLog;
  BillingSummaryRecord billing;
};
Summaries SummariesOf(RecordSet log);
// RELK.SUM with the billing summary added to its first record (the rest of
// the file, if any, kept).
std::string YearToDate(std::string_view old, const BillingSummaryRecord& billing);

// The new bytes of every file the billing writes.
struct NewFiles {
  std::string period;
  std::map<std::string, TouchedFile> touched;
  std::string customers;
  std::optional<std::string> categories;  // nullopt: TRANS.CAT is not written
  std::string summary;
  std::string ytd;
  std::string system;
  std::string reg, bsm, stm, pst;
  std::string history;
};
// The contents of the commit: every file in commit order, each replaced one
// (but the history) preceded by its previous version in NAME.BAK, and the
// list of kept files last. Reads the previous versions. false with error.
bool ContentsOf(const FileSystem& fs, std::string_view prefix, const BillingRequest& request,
                NewFiles files, BillingContents& out, std::string& error);

}  // namespace relk::billing_steps
