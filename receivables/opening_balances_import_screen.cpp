/*
 * Takes opening balances from a CSV file in three steps: read, preview, save. The file's bytes and
 * the loaded ledgers go into PlanOpeningImport, and the resulting plan is shown as wrapped lines
 * on a paged list. Nothing is written before the operator answers Y; the accepted entries then go
 * to SaveAndListOpeningBalances, which the typed entries use too.
 */
#include "receivables/opening_balances_import_screen.h"

#include <string>
#include <vector>

#include "common/codec.h"
#include "common/editor.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "receivables/ledgers.h"
#include "receivables/opening_balances_import.h"
#include "receivables/opening_balances_screen.h"
#include "receivables/screen_support.h"

namespace relk {
namespace {

constexpr std::string_view kTitle = "OPENING BALANCES FROM A FILE";
constexpr int kCol = 3;
constexpr int kTop = 4;
constexpr int kBottom = 21;
constexpr int kQuestionRow = 23;
// A file larger than this is no list of opening balances.
constexpr uint64_t kMaxFileBytes = 64u << 20;

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

std::vector<std::string> PreviewLines(const std::string& file, const OpeningImport& plan) {
  std::vector<std::string> lines;
  lines.push_back(file + ": " + std::to_string(plan.rows) + (plan.rows == 1 ? " row" : " rows") +
                  ", read as " + std::string(CsvEncodingName(plan.encoding)) + ", separated by " +
                  (plan.separator == ';' ? "semicolons" : "commas"));
  lines.push_back(
      std::to_string(plan.accepted.size()) + " to set, " + std::to_string(plan.refused.size()) +
      " refused   Control Total: " + TrimBlanks(FormatMask(plan.controlTotal, "########.##")));
  if (!plan.ignoredColumns.empty())
    lines.push_back("Columns ignored: " + Joined(plan.ignoredColumns));
  if (!plan.refused.empty()) {
    lines.push_back("");
    lines.push_back("Refused:");
    for (const std::string& r : plan.refused) lines.push_back("  " + r);
  }
  return lines;
}

}  // namespace

void ImportOpeningBalances(Context& ctx) {
  StartTitledScreen(ctx, kTitle);
  constexpr std::string_view kPrompt = "Name of the CSV File: ";
  ctx.con.PrintAt(kTop, kCol, kPrompt);
  // The field starts right after the prompt: column 3 plus its 22 characters gives column 25.
  const std::string name =
      TrimBlanks(EnterText(ctx, kTop, kCol + static_cast<int>(kPrompt.size()), 50));
  if (ctx.escape || name.empty()) return;
  std::optional<uint64_t> length = ctx.fs.Length(name);
  // The length is tested before ReadAll so that an oversized file is not brought into memory. An
  // unknown length is let through, and ReadAll then reports the failure.
  if (length && *length > kMaxFileBytes) {
    Tell(ctx, name + " Is Too Long for a List of Opening Balances");
    return;
  }
  std::optional<std::string> bytes = ctx.fs.ReadAll(name);
  if (!bytes) {
    Tell(ctx, name + " cannot be read: " + ctx.fs.LastError());
    return;
  }
  LedgersLoad load = LoadLedgers(ctx.fs, ctx.settings.dataPrefix);
  if (!load.ok) {
    Tell(ctx, load.error);
    return;
  }
  const OpeningImportSettings settings{
      .idTitleCapitalised = ctx.settings.idTitleCapitalised,
      .idAbbrev = ctx.settings.idAbbrev,
      .dateFormat = ctx.settings.dateFormat,
      .amountDigits = ctx.traits.decimalIntDigits,
  };
  OpeningImport plan = PlanOpeningImport(*bytes, load.ledgers, settings);
  // An error here concerns the file as a whole and ends the import; single bad rows are in
  // plan.refused and do not stop the others.
  if (!plan.error.empty()) {
    Tell(ctx, name + ": " + plan.error);
    return;
  }
  StartTitledScreen(ctx, kTitle);
  UseText(ctx);
  PagedList list(kTop, kBottom);
  // A line too long for a row goes on over the rows below it.
  for (const std::string& l : PreviewLines(name, plan)) {
    // 76 characters from column 3 end at column 78, inside an 80-column row.
    for (const std::string& part : WrappedAtBlanks(l, 76)) {
      std::optional<int> row = list.NextRow(ctx);
      // Leaving the list early also leaves the import, with nothing saved.
      if (!row) return;
      UseText(ctx);
      ctx.con.PrintAt(*row, kCol, part);
    }
  }
  if (plan.accepted.empty()) {
    PauseLine(ctx, "Nothing to Save.  Key to CONTINUE ...");
    return;
  }
  std::optional<bool> save =
      AskYesNo(ctx, kQuestionRow, kCol, "Save These Opening Balances (Y or N): ", "N");
  // Escape gives no value and Enter takes the default N; both leave the files as they were.
  if (!save || !*save) return;
  SaveAndListOpeningBalances(ctx, plan.accepted, plan.names);
}

}  // namespace relk
