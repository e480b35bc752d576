#include "receivables/reprint_screen.h"

#include <optional>
#include <string>
#include <string_view>

#include "common/codec.h"
#include "common/editor.h"
#include "common/marked_field.h"
#include "common/picker.h"
#include "common/screen.h"
#include "receivables/billing.h"
#include "receivables/posting_log.h"
#include "receivables/screen_support.h"
#include "receivables/statement_print.h"

namespace relk {
namespace {

constexpr int kInfoRow = 4;
constexpr int kFromRow = 8;
constexpr int kToRow = 10;
constexpr int kCol = 5;
constexpr int kFieldCol = 29;  // both numbers in one column
constexpr int kNumberWidth = 6;
constexpr std::string_view kFromPrompt = "From Statement Number: ";

// A statement file is print-stream text, not records: no record length, so
// the picker counts nothing and a file of any size opens.
PickRequest StatementFile() {
  return PickRequest{.prompt = "Name of Statement File (ENTER for Directory): ",
                     .heading = "DIRECTORY OF STATEMENT FILES",
                     .extension = "STM",
                     .recordLength = 0,
                     .missingAllowed = false};
}

// The screen as it stands before a number is asked: the title, the file,
// and the first number once it is taken.
void DrawReprint(Context& ctx, std::string_view name, std::optional<int> from) {
  StartTitledScreen(ctx, "REPRINT STATEMENTS");
  PrintCentred(ctx, kInfoRow, name);
  if (!from) return;
  ctx.con.PrintAt(kFromRow, kCol, kFromPrompt);
  ShowField(ctx, kFromRow, kFieldCol, kNumberWidth, std::to_string(*from));
}

// A statement number: digits only, 1 to 999999; the last (asked with the
// first as its default) not below the first. A refusal is a row-1 notice, then the screen is drawn
// again and the number asked again. nullopt after Escape.
std::optional<int> AskNumber(Context& ctx, std::string_view name, int row, std::string_view prompt,
                             std::optional<int> from) {
  const std::string defaultText = from ? std::to_string(*from) : "";
  for (bool redraw = false;; redraw = true) {
    if (redraw) DrawReprint(ctx, name, from);
    UseHeading(ctx);
    ctx.con.PrintAt(row, kCol, prompt);
    std::string t = TrimBlanks(EditMarked(ctx, row, kFieldCol, kNumberWidth, defaultText));
    if (ctx.escape) return std::nullopt;
    const bool digits = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    const int n = digits ? std::stoi(t) : 0;
    if (n < 1) {
      Refuse(ctx, "A Statement Number Is 1 or More, Digits Only");
    } else if (from && n < *from) {
      Refuse(ctx, "The Last Number Is Below the First");
    } else {
      ShowField(ctx, row, kFieldCol, kNumberWidth, std::to_string(n));
      return n;
    }
  }
}

}  // namespace

void ReprintStatementFile(Context& ctx) {
  std::optional<PickResult> pick = PickDataFile(ctx, StatementFile());
  if (!pick) return;
  const std::string name = BareFileName(pick->fullName);
  DrawReprint(ctx, name, std::nullopt);
  std::optional<int> from = AskNumber(ctx, name, kFromRow, kFromPrompt, std::nullopt);
  if (!from) return;
  std::optional<int> to = AskNumber(ctx, name, kToRow, "To Statement Number: ", from);
  if (!to) return;
  ReprintResult r = ReprintStatements(ctx.fs, pick->fullName, *from, *to);
  if (!r) {
    Tell(ctx, r.error);
    return;
  }
  if (r.bytes.empty()) {
    Tell(ctx, "No Statement Numbered " + std::to_string(*from) + " to " + std::to_string(*to) +
                  " in " + name);
    return;
  }
  PrintStreamBytes(ctx, r.bytes, "REPRINTING STATEMENTS FROM " + name,
                   "The Printer Did Not Take the Statements");
}

}  // namespace relk
