/*
 * Runs the close of the year as a dialogue: the billing history is read, the questions are asked
 * from the top of the screen down, and CloseYear is called once with all the answers. Leaving at a
 * question returns before that call, so nothing has been closed by then. Printing comes after the
 * close and works from the list bytes the close returns. A second entry point asks whether to go
 * on while an earlier year is still open.
 */
#include "receivables/close_year_screen.h"

#include <optional>
#include <string>
#include <string_view>

#include "common/codec.h"
#include "common/editor.h"
#include "common/marked_field.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "receivables/billing_history.h"
#include "receivables/billing_screen.h"
#include "receivables/posting_log.h"
#include "receivables/screen_support.h"
#include "receivables/statement_print.h"
#include "receivables/year_check.h"
#include "receivables/year_end.h"

namespace relk {
namespace {

constexpr int kCol = 5;
constexpr int kContinueRow = 6;
constexpr int kYearRow = 8;
constexpr int kCategoriesRow = 10;
constexpr int kPrintRow = 12;

// Shared by the question and the redraw, which derives the answer's column from its length: 5 + 57
// puts the "Y" at column 62.
constexpr std::string_view kContinue = "This clears the year-to-date figures. Continue (Y or N): ";

// The screen as it stands when the year is asked: the title and the first
// question answered.
void DrawCloseYear(Context& ctx) {
  StartTitledScreen(ctx, "CLOSE THE YEAR");
  ctx.con.PrintAt(kContinueRow, kCol, kContinue);
  ShowField(ctx, kContinueRow, kCol + static_cast<int>(kContinue.size()), 1, "Y");
}

// "Year to Close: ", two digits; a year not of two digits is a row-1
// notice, then the screen is drawn again and the year asked again. nullopt
// after Escape or a refusal that ends the close (told).
std::optional<std::string> AskYear(Context& ctx, const std::string& defaultYear) {
  const std::string prompt = "Year to Close: ";
  const int field = kCol + static_cast<int>(prompt.size());
  // The first pass finds the screen already drawn by the caller; later passes follow a bad year
  // and draw it again.
  for (bool redraw = false;; redraw = true) {
    if (redraw) DrawCloseYear(ctx);
    UseHeading(ctx);
    ctx.con.PrintAt(kYearRow, kCol, prompt);
    std::string yy = TrimBlanks(EditMarked(ctx, kYearRow, field, 2, defaultYear));
    if (ctx.escape) return std::nullopt;
    ShowField(ctx, kYearRow, field, 2, yy);
    CloseCheck check = CheckCloseYear(ctx.fs, ctx.settings.dataPrefix, yy);
    // Only a malformed year is asked again. Any other refusal is told and ends the close, as the
    // test after this one does.
    if (check.refusal == CloseRefusal::kBadYear) {
      Refuse(ctx, check.message);
      continue;
    }
    if (!check) {
      Tell(ctx, check.message);
      return std::nullopt;
    }
    return yy;
  }
}

}  // namespace

void CloseTheYear(Context& ctx) {
  const std::string& prefix = ctx.settings.dataPrefix;
  // Read before the screen is drawn, because the default year is worked out from it; an unreadable
  // history ends the option here.
  HistoryRead history = ReadBillingHistory(ctx.fs, prefix);
  if (!history.ok) {
    Tell(ctx, history.error);
    return;
  }
  StartTitledScreen(ctx, "CLOSE THE YEAR");
  std::optional<bool> go = AskYesNo(ctx, kContinueRow, kCol, kContinue, "N");
  // Escape (no value) and "N" both leave. At the two later questions only Escape leaves, for "N"
  // is a valid choice there.
  if (!go || !*go) return;
  // Taken once, so that the default year and the close itself work with the same date.
  const std::string today = TodayStored(ctx);
  std::optional<std::string> yy = AskYear(ctx, DefaultCloseYear(history.history, today));
  if (!yy) return;
  std::optional<bool> categories =
      AskYesNo(ctx, kCategoriesRow, kCol, "Also Clear the Category Totals (Y or N): ", "N");
  if (!categories) return;
  std::optional<bool> print =
      AskYesNo(ctx, kPrintRow, kCol, "Print the Year-to-Date List (Y or N): ", "Y");
  if (!print) return;

  CloseResult r =
      CloseYear(ctx.fs, prefix, ctx.settings.record,
                CloseRequest{.yy = *yy, .clearCategories = *categories, .today = today});
  if (r.pending) EndAfterUnfinishedChange(ctx, r.error);
  if (!r) {
    // The message comes from the check when that refused, otherwise from the error of the close
    // itself.
    Tell(ctx, !r.check ? r.check.message : r.error);
    return;
  }
  const std::string list = BareFileName(YtdListName(prefix, *yy));
  // The year is closed by now, so a printer failure changes only the message, which names the file
  // where the list can still be found.
  if (*print && !PrintStreamBytes(ctx, r.list, "PRINTING YEAR-TO-DATE LIST",
                                  "The Printer Did Not Take the List")) {
    Tell(ctx, "Year Closed; the List Stays in " + list);
    return;
  }
  Tell(ctx, "Year " + *yy + " Closed; the List Is in " + list);
}

bool GoOnWithYearOpen(Context& ctx, const BillingHistory& history, std::string_view yymmdd, int row,
                      int col) {
  const std::optional<std::string> yy =
      UnclosedYearBefore(ctx.fs, ctx.settings.dataPrefix, history, yymmdd);
  if (!yy) return true;
  std::optional<bool> go = AskYesNo(ctx, row, col, UnclosedYearQuestion(*yy), "N");
  UseHeading(ctx);
  // Blanks from col to column 80: at col 5 that is 76 of them.
  ctx.con.PrintAt(row, col, std::string(static_cast<size_t>(81 - col), ' '));
  return go.value_or(false);
}

}  // namespace relk
