/*
 * Sends a range of statements from an existing statement file to the printer again.
 * ReprintStatementFile picks the file, asks for both numbers and hands the range to
 * ReprintStatements, whose bytes go on to the printer stream as they are. Escape at a prompt ends
 * the option before the file is searched.
 */
#include "receivables/reprint_screen.h"

#include <optional>
#include <string>

#include "common/codec.h"
#include "common/editor.h"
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

// A statement file is print-stream text, not records: no record length, so
// the picker counts nothing and a file of any size opens.
PickRequest StatementFile() {
  return PickRequest{.prompt = "Name of Statement File (ENTER for Directory): ",
                     .heading = "DIRECTORY OF STATEMENT FILES",
                     .extension = "STM",
                     .recordLength = 0,
                     .missingAllowed = false};
}

// A statement number: digits only, 1 to 999999. nullopt after Escape.
std::optional<int> AskNumber(Context& ctx, int row, std::string_view prompt,
                             std::string_view defaultText) {
  for (;;) {
    UseHeading(ctx);
    ctx.con.PrintAt(row, kCol, prompt);
    // After a refused entry the field starts again from defaultText, not from what was typed.
    std::string t = TrimBlanks(EditText(ctx, row, kFieldCol, kNumberWidth, defaultText));
    if (ctx.escape) return std::nullopt;
    // The empty test is needed: find_first_not_of finds nothing wrong in an empty string, and
    // std::stoi would throw on it. Six digits at most keep the value within an int.
    if (!t.empty() && t.find_first_not_of("0123456789") == std::string::npos) {
      const int n = std::stoi(t);
      if (n >= 1) {
        // Shows the number as it was understood: "0012" becomes 12. "000" passes the digit test
        // but gives 0 and is asked again.
        ShowField(ctx, row, kFieldCol, kNumberWidth, std::to_string(n));
        return n;
      }
    }
    Tell(ctx, "A Statement Number Is 1 or More, Digits Only");
  }
}

}  // namespace

void ReprintStatementFile(Context& ctx) {
  std::optional<PickResult> pick = PickDataFile(ctx, StatementFile());
  if (!pick) return;
  const std::string name = BareFileName(pick->fullName);
  StartTitledScreen(ctx, "REPRINT STATEMENTS");
  PrintCentred(ctx, kInfoRow, name);
  std::optional<int> from = AskNumber(ctx, kFromRow, "From Statement Number: ", "");
  if (!from) return;
  // The first number is offered as the last, so accepting it reprints a single statement.
  std::optional<int> to = AskNumber(ctx, kToRow, "To Statement Number: ", std::to_string(*from));
  if (!to) return;
  // Equal numbers are a valid range of one. A reversed range ends the option instead of asking
  // again.
  if (*to < *from) {
    Tell(ctx, "The Last Number Is Below the First");
    return;
  }
  ReprintResult r = ReprintStatements(ctx.fs, pick->fullName, *from, *to);
  if (!r) {
    Tell(ctx, r.error);
    return;
  }
  // A range without statements is a successful result with no bytes, so it needs its own message,
  // and nothing is sent to the printer.
  if (r.bytes.empty()) {
    Tell(ctx, "No Statement Numbered " + std::to_string(*from) + " to " + std::to_string(*to) +
                  " in " + name);
    return;
  }
  PrintStreamBytes(ctx, r.bytes, "REPRINTING STATEMENTS FROM " + name,
                   "The Printer Did Not Take the Statements");
}

}  // namespace relk
