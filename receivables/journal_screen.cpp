/*
 * Asks for the name of a journal and the dates of its period, then writes the posted history of
 * that period and reports the result. ExportJournal loads the history and the summary table before
 * the first question, so a history that cannot be read whole stops the export before anything is
 * typed. The two Ask functions repeat until they hold a usable answer and return nullopt after
 * Escape, which ends the export with nothing written. Only a complete set of answers reaches
 * WriteJournal.
 */
#include "receivables/journal_screen.h"

#include <optional>
#include <string>

#include "common/codec.h"
#include "common/editor.h"
#include "common/marked_field.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "receivables/accounting.h"
#include "receivables/billing_history.h"
#include "receivables/billing_screen.h"
#include "receivables/history.h"
#include "receivables/journal_export.h"
#include "receivables/screen_support.h"

namespace relk {
namespace {

constexpr int kCol = 5;
constexpr int kNameRow = 6;
constexpr int kReplaceRow = 7;
constexpr int kFromRow = 9;
constexpr int kToRow = 11;

void DrawJournalScreen(Context& ctx) {
  StartTitledScreen(ctx, "EXPORT A JOURNAL");
}

// "Name of the Journal File: ": cleaned and checked as a billing's name; an
// existing file is replaced only after "Y". The full file name, nullopt
// after Escape.
std::optional<std::string> AskJournalName(Context& ctx) {
  const std::string prompt = "Name of the Journal File: ";
  const int field = kCol + static_cast<int>(prompt.size());
  // Starts without drawing because ExportJournal has just done so; each further round draws the
  // screen anew to wipe the old name and the question about replacing it.
  for (bool redraw = false;; redraw = true) {
    if (redraw) DrawJournalScreen(ctx);
    UseHeading(ctx);
    ctx.con.PrintAt(kNameRow, kCol, prompt);
    std::string typed = EnterText(ctx, kNameRow, field, 8);
    if (ctx.escape) return std::nullopt;
    JournalName name = CheckJournalName(ctx.fs, ctx.settings.dataPrefix, typed);
    if (name.check == JournalNameCheck::kEmpty) continue;
    // Shows the name as cleaned, before a refusal or the question, so the operator sees what was
    // made of the typing.
    ShowField(ctx, kNameRow, field, 8, name.name);
    if (name.check != JournalNameCheck::kOk) {
      Refuse(ctx, JournalNameProblem(name));
      continue;
    }
    if (name.exists) {
      std::optional<bool> replace = AskYesNo(
          ctx, kReplaceRow, kCol,
          name.name + "." + std::string(kJournalExtension) + " Exists. Replace It (Y or N): ", "N");
      if (!replace) return std::nullopt;
      // N asks for another name, while Escape at the question gives up the whole export.
      if (!*replace) continue;
    }
    return name.file;
  }
}

// A date in the date format of the settings, the default offered; the
// stored YYMMDD, nullopt after Escape.
std::optional<std::string> AskDate(Context& ctx, int row, const std::string& prompt,
                                   const std::string& defaultDate) {
  const char format = ctx.settings.dateFormat;
  const int field = kCol + static_cast<int>(prompt.size());
  // Stays the same through the loop, so after a refusal the default is offered again, not the
  // entry that was refused.
  std::string shown = DateText(defaultDate, format);
  for (;;) {
    UseHeading(ctx);
    ctx.con.PrintAt(row, kCol, prompt);
    std::string typed = TrimBlanks(EditMarked(ctx, row, field, 8, shown));
    if (ctx.escape) return std::nullopt;
    std::optional<std::string> date = StoredDate(typed, format);
    if (!date) {
      Refuse(ctx, "Not a Valid Date");
      continue;
    }
    ShowField(ctx, row, field, 8, DateText(*date, format));
    return date;
  }
}

}  // namespace

void ExportJournal(Context& ctx) {
  const std::string& prefix = ctx.settings.dataPrefix;
  PostedHistory history = LoadPostedHistory(ctx.fs, prefix);
  if (!history.ok) {
    // A journal without a file's postings would not add up: nothing is written.
    Tell(ctx, history.errors.front());
    return;
  }
  // Without a summary file the default table supplies the names of the income accounts.
  const SummaryTable summary = [&] {
    bool exists = false;
    SummaryTable t = LoadSummaryTable(ctx.fs, prefix + std::string(kSummaryFileName), &exists);
    return exists ? t : DefaultSummaryTable();
  }();

  DrawJournalScreen(ctx);
  std::optional<std::string> file = AskJournalName(ctx);
  if (!file) return;
  const std::string today = TodayStored(ctx);
  std::string first = FirstPostedDate(history);
  if (first.empty()) first = today;
  std::optional<std::string> from, to;
  for (;;) {
    // Offers the first posted date (today if there is none) on the first round, and the operator's
    // own last answer once the two dates were refused.
    from = AskDate(ctx, kFromRow, "From Date: ", from.value_or(first));
    if (!from) return;
    to = AskDate(ctx, kToRow, "To Date: ", to.value_or(today));
    if (!to) return;
    if (DayNumber(*to) >= DayNumber(*from)) break;
    Refuse(ctx, "The To Date Is Before the From Date");
  }

  const JournalWrite w = WriteJournal(ctx.fs, *file, history, summary, *from, *to, prefix);
  if (!w.ok) {
    Tell(ctx, w.error + ": the journal is not written");
    return;
  }
  std::string done =
      BareFileName(*file) + " Written: " + std::to_string(w.journal.entries) + " Entries";
  // An error beside ok means the file was written but a later step failed, so it is added to the
  // success message.
  if (!w.error.empty()) done += " (" + w.error + ")";
  if (!w.journal.differences.empty())
    done += "; " + std::to_string(w.journal.differences.size()) +
            " Differ From CUSTOMER.MAS (Named in the File)";
  Tell(ctx, done);
}

}  // namespace relk
