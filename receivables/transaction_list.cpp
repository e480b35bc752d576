/*
 * Lets the operator pick a record from a transaction file shown as a list. ChooseTransaction reads
 * the file first, then hands the list a callback that decodes and lays out a record when its line
 * is wanted. Heading and lines take their positions from the same column constants, so they stay
 * aligned.
 */
#include "receivables/transaction_list.h"

#include <cstdio>

#include "common/choice_list.h"
#include "common/codec.h"
#include "common/numbers.h"
#include "receivables/posting_log.h"
#include "receivables/screen_support.h"

namespace relk {
namespace {

constexpr std::string_view kAmountMask = "######.##";

// The columns of a line, from its first character.
constexpr size_t kIdAt = 7;
constexpr size_t kDateAt = 21;
constexpr size_t kDescrAt = 31;
constexpr size_t kAmountEnd = 72;  // the amount ends before this column
constexpr size_t kStatusAt = 74;

// Overwrites in place, widening the line with blanks when needed; where two texts overlap, the
// later call wins.
void Place(std::string& line, size_t at, std::string_view text) {
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
}

std::string Head() {
  std::string head(kStatusAt + 1, ' ');
  Place(head, 2, "REC");
  Place(head, kIdAt, "ID");
  Place(head, kDateAt, "DATE");
  Place(head, kDescrAt, "DESCRIPTION");
  Place(head, kAmountEnd - 6, "AMOUNT");
  Place(head, kStatusAt, "S");
  return head;
}

}  // namespace

std::string TransactionLine(const TransactionRecord& t, int n, char dateFormat) {
  std::string line(kStatusAt + 1, ' ');
  char number[8];
  std::snprintf(number, sizeof number, "%5d", n);
  Place(line, 0, number);
  Place(line, kIdAt, PadTo(t.TID, 12));
  Place(line, kDateAt, PadTo(DateText(t.TDATE, dateFormat), 8));
  Place(line, kDescrAt, PadTo(TrimRight(t.DESCR), 30));
  // A figure wider than the column (a damaged record) reaches left.
  const std::string amount = AmountText(t.TOTAL, kAmountMask);
  // A 9-character amount starts at 72 - 9 = 63; one of 41 or more starts at 31, so the unsigned
  // subtraction cannot wrap.
  const size_t at = amount.size() < kAmountEnd - kDescrAt ? kAmountEnd - amount.size() : kDescrAt;
  Place(line, at, amount);
  // Placed last, so the letter survives an amount that runs past it.
  Place(line, kStatusAt, std::string(1, StatusLetter(t)));
  return line;
}

int ChooseTransaction(Context& ctx, const std::string& fullName, int start) {
  TransactionFileRead file = ReadTransactionFile(ctx.fs, fullName);
  if (!file.ok()) {
    Tell(ctx, file.error);
    return 0;
  }
  const char format = ctx.settings.dateFormat;
  ChoiceList list{
      .title = "TRANSACTIONS IN " + BareFileName(fullName),
      .head = Head(),
      .footer = "PgUp PgDn arrows: move   ENTER: take   ESC: back",
      .note = "Status: U Not Posted   P Posted   B Billed   D Deleted",
      .empty = "No Transactions",
      .count = file.records.Count(),
      .line =
          [&file, format](int n) {
            // file is captured by reference: it must outlive the list, which runs within this
            // call.
            return TransactionLine(DecodeTransaction(file.records.Get(n)), n, format);
          },
      .search = {},
      .noMatch = {},
  };
  return ChooseFromList(ctx, list, start);
}

}  // namespace relk
