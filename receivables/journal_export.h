// The posted history as a plain-text accounting journal (the format hledger
// and ledger read), for a general ledger to take over: NAME.JOURNAL in the
// data folder. Plain functions; no screen.
//
// One entry per posted transaction of the period, the customer's receivable
// account against the account of its summary category:
//   assets:receivable:<ID>   the customer (ID without blanks)
//   assets:cash              payments (summary category 1)
//   income:<name>            charges (7 to 20, 22) and credits (6, 23) by
//                            their SUMMARY.CAT names (lower case, made safe)
//   liabilities:sales tax    the sales tax of a charge, and 21
//   equity:opening balances  the opening balances of OPENING.HST, and what
//                            each customer owed before the period (the
//                            amounts older than the history included)
// Amounts to the cent, two decimals, no currency symbol; every entry
// balances, so each receivable account sums to what the history says the
// customer owes at the end of the period.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/summary_file.h"
#include "platform/filesystem.h"
#include "receivables/history.h"

namespace relk {

inline constexpr std::string_view kJournalExtension = "JOURNAL";

// ---- The file's name --------------------------------------------------------

enum class JournalNameCheck {
  kOk,
  kEmpty,    // nothing left after cleaning
  kTooLong,  // more than 8 characters
  kUnsafe,   // not a safe name part
};
struct JournalName {
  JournalNameCheck check = JournalNameCheck::kEmpty;
  std::string name;     // cleaned as the picker cleans: blanks gone, capitals, no extension
  std::string file;     // kOk: prefix + NAME.JOURNAL
  bool exists = false;  // kOk: there is an entry of that name already
};
// Cleans and checks a typed name as a billing's name is checked.
JournalName CheckJournalName(const FileSystem& fs, std::string_view prefix, std::string_view typed);
// The refusal of a name that is not kOk ("" for kOk and kEmpty).
std::string JournalNameProblem(const JournalName& n);

// ---- Accounts ---------------------------------------------------------------

// Text made safe as a part of an account name: code page 437 to UTF-8, ':'
// as '-', ';' as ',', every run of blanks (and control bytes) as one blank,
// no blank at either end; "" when nothing is left.
std::string AccountPart(std::string_view cp437);
// "assets:receivable:<ID>" for the customer's ID (blanks ignored).
std::string ReceivableAccount(std::string_view id);

// The account of each summary category, by number (1 to 23; 0 unused). A
// category of 6 to 20, 22 or 23 with no name (or one that nothing is left
// of) is named by its role ("credits", "service charges") or "summary
// category N"; two that would share a name get their numbers after it.
// The numbers 2 to 5 are never posted and have no account.
std::array<std::string, kSummaryCount + 1> SummaryAccounts(const SummaryTable& table);

inline constexpr std::string_view kCashAccount = "assets:cash";
inline constexpr std::string_view kSalesTaxAccount = "liabilities:sales tax";
inline constexpr std::string_view kOpeningAccount = "equity:opening balances";

// ---- The journal ------------------------------------------------------------

// YYYY-MM-DD of a day number (days since 1 January 1900).
std::string IsoDate(int day);
// The earliest date (YYMMDD) of the history's dated entries (carried ones
// have none); "" when there are none.
std::string FirstPostedDate(const PostedHistory& h);

struct Journal {
  std::string text;  // UTF-8, LF line ends
  int entries = 0;   // every entry written
  int transactions = 0;
  int openings = 0;        // OPENING.HST entries in the period
  int broughtForward = 0;  // customers with what they owed before the period
  // Posted transactions that change no customer's owed (a summary category
  // outside 1, 6 to 23): written as comments only.
  int notCounted = 0;
  // The customers whose history does not sum to what CUSTOMER.MAS says
  // they owe; named in the journal's heading too.
  std::vector<HistoryDifference> differences;
};

// The journal of the entries dated from..to (YYMMDD, both included; from
// not after to). dataFolder names the folder in the heading.
Journal BuildJournal(const PostedHistory& h, const SummaryTable& summary, std::string_view from,
                     std::string_view to, std::string_view dataFolder);

struct JournalWrite {
  bool ok = false;
  std::string error;  // the file's name and what went wrong
  Journal journal;    // without its text
};
// Builds the journal and writes it whole in place of file (a failed write
// leaves the file that was there as it was).
JournalWrite WriteJournal(FileSystem& fs, std::string_view file, const PostedHistory& h,
                          const SummaryTable& summary, std::string_view from, std::string_view to,
                          std::string_view dataFolder);

}  // namespace relk
