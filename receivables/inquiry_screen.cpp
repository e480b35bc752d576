/*
 * Runs an account inquiry: the operator picks a transaction file, then customers one after
 * another, and sees the amounts, the posted ledger and the transactions of each. AccountInquiry
 * drives the loop; the posted history is loaded once before it, while the posting log is read anew
 * for each customer. The steps share one screen by rows: the amounts stay at the top while the
 * ledger, and after it the transaction list, are drawn below them. ClearFrom therefore starts
 * under the amounts, and ShowLedger has to clear the Escape that ended it before the list follows.
 */
#include "receivables/inquiry_screen.h"

#include <string>
#include <vector>

#include "common/codec.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "receivables/account_inquiry.h"
#include "receivables/accounting.h"
#include "receivables/history.h"
#include "receivables/ledger.h"
#include "receivables/posting_log.h"
#include "receivables/screen_support.h"

namespace relk {
namespace {

constexpr int kIdRow = 4;
constexpr int kCol = 5;
constexpr int kHeadRow = 11;
constexpr int kListTop = 12;
constexpr int kListBottom = 23;
constexpr std::string_view kMoneyMask = "#######.##";
constexpr int kNoteRow = 10;
constexpr int kLedgerCol = 1;
// Both end rows count, so rows 12 to 23 hold 12 ledger lines; the number of screens and the first
// line of each are worked out from this.
constexpr int kLedgerLines = kListBottom - kListTop + 1;
constexpr std::string_view kLedgerKeys =
    "PgDn or ENTER Next Screen   PgUp Previous Screen   ESC Transactions";

void DrawInquiry(Context& ctx, const std::string& fileName) {
  StartTitledScreen(ctx, ctx.settings.idTitle + " ACCOUNT INQUIRY");
  ctx.con.PrintAt(kIdRow - 1, kCol, "Posting Log and " + fileName);
}

void Amount(Context& ctx, int row, int col, std::string_view label, double value) {
  ShowLabelled(ctx, row, col, label, FormatMask(value, kMoneyMask));
}

void ShowAmounts(Context& ctx, const CustomerRecord& c) {
  UseText(ctx);
  std::string name = TrimRight(c.NAME);
  if (c.IsInactive()) name += "  (INACTIVE)";
  if (c.IsExempt()) name += "  (EXEMPT)";
  ctx.con.PrintAt(kIdRow + 1, kCol, name);
  Amount(ctx, 6, kCol, "Past Due:  ", c.PASTDUE);
  Amount(ctx, 6, 30, "Balance:   ", c.BALANCE);
  Amount(ctx, 6, 55, "Charges:  ", c.CHARGES);
  Amount(ctx, 7, kCol, "Owed:      ", OwedBy(c));
  Amount(ctx, 7, 30, "Payments:  ", c.PAYMENTS);
  Amount(ctx, 7, 55, "YTD:      ", c.YTD);
  Amount(ctx, 8, kCol, "Last Paid: ", c.LASTAMT);
  ShowLabelled(ctx, 8, 30, "Check:     ", TrimRight(c.CKNO));
  ShowLabelled(ctx, 8, 55, "Date:     ", TrimRight(c.CKDATE));
}

// The widths have to match the heading in ShowTransactions: 12 for the file, 5 for the record and
// 2 blanks put the date at offset 19, where DATE stands. The amount shown includes the sales tax.
std::string LineText(const Context& ctx, const AccountLine& f) {
  const TransactionRecord& t = f.t;
  return PadTo(f.file, 12) + FormatMask(f.record, "#####") + "  " +
         PadTo(DateText(t.TDATE, ctx.settings.dateFormat), 8) + " " + f.status + " " +
         PadTo(TrimRight(t.DESCR), 30) + " " + FormatMask(t.TOTAL + t.SALESTAX, kMoneyMask);
}

void ClearFrom(Context& ctx, int top) {
  UseText(ctx);
  for (int r = top; r <= kRows; ++r) ctx.con.PrintAt(r, 1, std::string(kCols, ' '));
}

// Row 3 over the amounts: what the list below them is.
void ShowWhat(Context& ctx, const std::string& text) {
  UseHeading(ctx);
  // Blanks the row first, since a shorter text would leave the end of a longer one standing.
  ctx.con.PrintAt(kIdRow - 1, 1, std::string(kCols, ' '));
  ctx.con.PrintAt(kIdRow - 1, kCol, text);
}

// The customer's posted history, a screen at a time, with the running
// balance: PgDn or Enter the next screen (past the last, the ledger ends),
// PgUp the previous one, Escape ends it. A balance that is not what
// CUSTOMER.MAS says is owed is named above the list on every screen.
void ShowLedger(Context& ctx, const CustomerLedger& ledger) {
  const LedgerColumns columns = ColumnsOf(ledger);
  const size_t count = ledger.lines.size();
  // Rounds up, so 25 lines make (25 + 11) / 12 = 3 screens. An empty ledger still counts as one
  // screen, which keeps the last-screen test below valid and gives the No Posted Transactions line
  // a place.
  const size_t screens = count == 0 ? 1 : (count + kLedgerLines - 1) / kLedgerLines;
  size_t screen = 0;
  for (;;) {
    // Row 9 is the first below the amounts, so these stay while the note, heading and lines of the
    // screen before are wiped.
    ClearFrom(ctx, kNoteRow - 1);
    ShowWhat(ctx, "Posted History, Screen " + std::to_string(screen + 1) + " of " +
                      std::to_string(screens));
    if (ledger.difference) {
      UseHeading(ctx);
      std::string note = "Out of Balance: " + DifferenceText(*ledger.difference);
      if (note.size() > static_cast<size_t>(kCols)) note.resize(kCols);
      ctx.con.PrintAt(kNoteRow, 1, note);
    }
    UseHeading(ctx);
    ctx.con.PrintAt(kHeadRow, kLedgerCol, LedgerHeading(columns));
    UseText(ctx);
    if (count == 0) ctx.con.PrintAt(kListTop, kLedgerCol, "No Posted Transactions");
    const size_t first = screen * kLedgerLines;
    for (size_t i = first; i < count && i < first + kLedgerLines; ++i)
      ctx.con.PrintAt(kListTop + static_cast<int>(i - first), kLedgerCol,
                      LedgerLineText(ledger.lines[i], columns, ctx.settings.dateFormat));
    // Other keys, and PgUp on the first screen, only bring the key line back and wait again;
    // leaving this inner loop is what repaints the ledger.
    for (;;) {
      UseHeading(ctx);
      ctx.con.PrintAt(kRows, 1, kLedgerKeys);
      UseText(ctx);
      const Key key = WaitKey(ctx);
      if (ctx.escape) {
        // Cleared here so that this Escape ends the ledger alone and is not still set when the
        // transaction list follows.
        ctx.escape = false;
        return;
      }
      if (key == keys::kPgDn || key == keys::kEnter) {
        if (screen + 1 == screens) return;
        ++screen;
        break;
      }
      if (key == keys::kPgUp && screen > 0) {
        --screen;
        break;
      }
    }
  }
}

// The list, a screen at a time; the last screen waits for a key too.
void ShowTransactions(Context& ctx, const std::vector<AccountLine>& found) {
  UseHeading(ctx);
  ctx.con.PrintAt(kHeadRow, kCol,
                  "FILE          REC  DATE     S DESCRIPTION                        AMOUNT");
  if (found.empty()) {
    UseText(ctx);
    ctx.con.PrintAt(kListTop, kCol, "No Transactions");
  }
  PagedList list(kListTop, kListBottom);
  for (const AccountLine& f : found) {
    const std::optional<int> row = list.NextRow(ctx);
    if (!row) return;
    UseText(ctx);
    ctx.con.PrintAt(*row, kCol, LineText(ctx, f));
  }
  PauseLine(ctx, "Key to CONTINUE ...");
}

}  // namespace

void AccountInquiry(Context& ctx) {
  std::optional<PickResult> file = PickTransactionFile(ctx, false);
  if (!file) return;
  const std::string name = BareFileName(file->fullName);
  // The posted history, read once for every customer asked; what could not
  // be read is told, and the ledgers show what could.
  DrawInquiry(ctx, name);
  UseText(ctx);
  PrintCentred(ctx, kListTop, "Reading the Posted History ...");
  ctx.con.Refresh();
  const PostedHistory history = LoadPostedHistory(ctx.fs, ctx.settings.dataPrefix);
  for (const std::string& error : history.errors) Tell(ctx, "Posted History: " + error);
  for (;;) {
    DrawInquiry(ctx, name);
    std::optional<FoundCustomer> c = AskCustomer(ctx, kIdRow, kCol, "", 0, 0);
    if (!c) return;
    // Read again for each customer, unlike the history, so postings added to the log in the
    // meantime can show in the list. A log or transaction file that cannot be read ends the
    // inquiry, whereas history errors were only told.
    PostingLogRead log = ReadPostingLog(ctx.fs, ctx.settings.dataPrefix);
    if (!log.ok) {
      Tell(ctx, log.error);
      return;
    }
    AccountTransactions found =
        TransactionsOfAccount(ctx.fs, file->fullName, log.entries, c->customer.TID);
    if (!found.ok()) {
      Tell(ctx, found.error);
      return;
    }
    ShowAmounts(ctx, c->customer);
    ShowLedger(ctx, LedgerOf(history, c->customer.TID));
    ClearFrom(ctx, kNoteRow - 1);
    ShowWhat(ctx, "Posting Log and " + name);
    ShowTransactions(ctx, found.lines);
  }
}

}  // namespace relk
