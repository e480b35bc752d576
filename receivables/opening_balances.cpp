/*
 * Sets the opening amounts of accounts that have none yet and lays out the control list for them.
 * SaveOpeningBalances loads the ledgers, checks and applies each entry in memory, and only then
 * replaces the customer file and the opening history in one commit, so a refused entry returns
 * before anything is written. The saved control total and the printed one both add up OpeningOwed
 * with the same rounding, so they agree for the same entries.
 */
#include "receivables/opening_balances.h"

#include <cctype>
#include <unordered_set>

#include "common/codec.h"
#include "common/commit.h"
#include "common/data_folder.h"
#include "common/numbers.h"
#include "receivables/accounting.h"
#include "receivables/history.h"
#include "receivables/ledgers.h"
#include "receivables/optional_file.h"

namespace relk {

// The rules are tried in order and the first that fails is the one reported, so an account with
// amounts is refused whatever the entry holds.
OpeningCheck CheckOpeningBalance(const CustomerRecord& c, const OpeningBalance& b) {
  if (c.CHARGES != 0 || c.BALANCE != 0 || c.PASTDUE != 0 || c.YTD != 0 || c.LASTAMT != 0 ||
      c.PAYMENTS != 0)
    return OpeningCheck::kHasAmounts;
  // Rounding comes before the test, so -0.004 counts as 0 and passes while -0.01 is refused.
  if (RoundToCents(b.pastDue) < 0) return OpeningCheck::kNegativePastDue;
  if (RoundToCents(b.lastAmount) < 0) return OpeningCheck::kNegativeLastPaid;
  std::string check = TrimBlanks(b.lastCheckNo);
  if (check.size() > 7) return OpeningCheck::kBadCheckNumber;
  // An empty check number skips this loop and is accepted. The cast is needed because isdigit is
  // undefined for a negative char.
  for (char ch : check)
    if (!std::isdigit(static_cast<unsigned char>(ch))) return OpeningCheck::kBadCheckNumber;
  return OpeningCheck::kOk;
}

std::string OpeningCheckText(OpeningCheck check) {
  switch (check) {
    case OpeningCheck::kOk:
      return "";
    case OpeningCheck::kHasAmounts:
      return "This account has amounts already: opening balances are for new accounts";
    case OpeningCheck::kNegativePastDue:
      return "The past-due amount cannot be below 0";
    case OpeningCheck::kNegativeLastPaid:
      return "The last payment cannot be below 0";
    case OpeningCheck::kBadCheckNumber:
      return "The check number is up to 7 digits";
  }
  return "";
}

// Works on its own copy and checks nothing, so CheckOpeningBalance has to pass first. Fields not
// set here keep their values.
CustomerRecord WithOpeningBalance(CustomerRecord c, const OpeningBalance& b) {
  c.PASTDUE = RoundToCents(b.pastDue);
  c.BALANCE = RoundToCents(b.balance);
  c.YTD = RoundToCents(b.ytd);
  c.LASTAMT = RoundToCents(b.lastAmount);
  c.CKNO = PadTo(TrimBlanks(b.lastCheckNo), 7);
  c.CKDATE = PadTo(TrimBlanks(b.lastDate), 8);
  return c;
}

double OpeningOwed(const OpeningBalance& b) {
  // Each part is rounded before adding, to match what WithOpeningBalance stores: 10.004 and 5.004
  // give 15.00, where rounding only the sum 15.008 would give 15.01.
  return RoundToCents(RoundToCents(b.pastDue) + RoundToCents(b.balance));
}

OpeningResult SaveOpeningBalances(FileSystem& fs, std::string_view prefix,
                                  const std::vector<OpeningBalance>& entries,
                                  std::string_view date) {
  OpeningResult r;
  LedgersLoad load = LoadLedgers(fs, prefix);
  if (!load.ok) {
    r.error = load.error;
    return r;
  }
  Ledgers& l = load.ledgers;
  const std::string historyName = l.prefix + std::string(kOpeningHistoryName);
  OptionalFile history = ReadIfPresent(fs, historyName);
  if (!history.ok()) {
    r.error = history.error;
    return r;
  }
  // New records are appended to these bytes, so a leftover part of a record would put each one
  // after it off its boundary.
  if (history.bytes.size() % kOpeningRecordLength != 0) {
    r.error = historyName + " is damaged: its length is not a whole number of records";
    return r;
  }
  std::unordered_set<int> seen;
  for (size_t i = 0; i < entries.size(); ++i) {
    const OpeningBalance& b = entries[i];
    const int c = l.FindCustomer(b.tid);
    if (c == 0) {
      r.refusedIndex = static_cast<int>(i);
      r.error = "No such account: " + TrimBlanks(b.tid);
      return r;
    }
    // Keyed by record number, so two spellings of an ID that differ only in blanks are the same
    // account. This comes before the amounts check because the first entry has already changed the
    // record in memory: a repeat would be refused with the wrong message, or pass if the first
    // entry's amounts were all 0.
    if (!seen.insert(c).second) {
      r.refusedIndex = static_cast<int>(i);
      r.error = "The same account twice: " + TrimBlanks(b.tid);
      return r;
    }
    CustomerRecord customer = l.Customer(c);
    r.check = CheckOpeningBalance(customer, b);
    if (r.check != OpeningCheck::kOk) {
      r.refusedIndex = static_cast<int>(i);
      r.error = OpeningCheckText(r.check);
      return r;
    }
    const CustomerRecord opened = WithOpeningBalance(customer, b);
    l.SetCustomer(c, opened);
    // The history takes the rounded amounts from the updated record, so both files hold the same
    // figures.
    history.bytes += EncodeOpening({opened.TID, std::string(date), opened.PASTDUE, opened.BALANCE});
    // After a refusal or a failed commit this holds only what was added up to then or was never
    // saved, so use it only when ok is set.
    r.controlTotal = RoundToCents(r.controlTotal + OpeningOwed(b));
  }
  // An empty list succeeds without a commit, but only after the files have been read and found
  // usable.
  if (entries.empty()) {
    r.ok = true;
    return r;
  }
  // Both files go into one commit because the ledger compares the history's balance with the
  // customer file's; changing one alone would show as a difference.
  Commit commit(fs);
  commit.Replace(l.prefix + std::string(kCustomerFileName), l.customers.Bytes());
  commit.Replace(historyName, history.bytes);
  CommitResult done = commit.Run(DataFolderOf(fs, l.prefix));
  if (!done) {
    r.error = done.error;
    r.pending = done.pending;
    return r;
  }
  r.ok = true;
  return r;
}

std::vector<std::string> OpeningControlList(const std::vector<OpeningBalance>& entries,
                                            const std::vector<std::string>& names,
                                            std::string_view companyName, std::string_view today,
                                            std::string_view idTitle) {
  std::vector<std::string> out;
  out.push_back("OPENING BALANCES CONTROL LIST");
  out.push_back(std::string(companyName) + "  " + std::string(today));
  out.push_back("");
  out.push_back(PadTo(idTitle.substr(0, 12), 13) + PadTo("NAME", 22) +
                "  PAST DUE    BALANCE      TOTAL        YTD");
  double total = 0;
  double pastDue = 0;
  double balance = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const OpeningBalance& b = entries[i];
    // Names are matched to entries by position; an entry beyond the end of names prints a blank
    // name.
    std::string name = i < names.size() ? TrimRight(names[i]) : "";
    std::string line =
        PadTo(TrimBlanks(b.tid), 12) + " " + PadTo(name.substr(0, 21), 21) + " " +
        FormatMask(b.pastDue, "#######.##") + " " + FormatMask(b.balance, "#######.##") + " " +
        FormatMask(OpeningOwed(b), "#######.##") + " " + FormatMask(b.ytd, "#######.##");
    out.push_back(line);
    total = RoundToCents(total + OpeningOwed(b));
    pastDue = RoundToCents(pastDue + RoundToCents(b.pastDue));
    balance = RoundToCents(balance + RoundToCents(b.balance));
  }
  // The 35 blanks cover the ID (12), a blank, the name (21) and a blank, so the rules stand under
  // the three figure columns. The total line reaches the same place with 34 and 1. YTD gets no
  // total.
  out.push_back(std::string(35, ' ') + "---------- ---------- ----------");
  out.push_back(PadTo("CONTROL TOTAL (" + std::to_string(entries.size()) + ")", 34) + " " +
                FormatMask(pastDue, "#######.##") + " " + FormatMask(balance, "#######.##") + " " +
                FormatMask(total, "#######.##"));
  return out;
}

}  // namespace relk
