#include "receivables/inquiry_screen.h"

#include <string>
#include <vector>

#include "common/codec.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "receivables/account_inquiry.h"
#include "receivables/accounting.h"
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

std::string LineText(const Context& ctx, const AccountLine& f) {
  const TransactionRecord& t = f.t;
  return PadTo(f.file, 12) + FormatMask(f.record, "#####") + "  " +
         PadTo(DateText(t.TDATE, ctx.settings.dateFormat), 8) + " " + f.status + " " +
         PadTo(TrimRight(t.DESCR), 30) + " " + FormatMask(t.TOTAL + t.SALESTAX, kMoneyMask);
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
  for (;;) {
    DrawInquiry(ctx, name);
    std::optional<FoundCustomer> c = AskCustomer(ctx, kIdRow, kCol, "", 0, 0);
    if (!c) return;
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
    ShowTransactions(ctx, found.lines);
  }
}

}  // namespace relk
