/*
 * Lets the operator edit the summary category table on one screen and writes it back as a whole.
 * SummaryCategories first makes sure that a usable file exists, loads it into st.summary and mends
 * what a short file lacks. It then asks for line numbers, and EditLine changes the chosen entry in
 * memory through a reference. The file is written only when the operator leaves, by 0 or by
 * Escape, so SaveTable is the single point where edits reach the disk.
 */
#include "catmaint/summary_categories.h"

#include <optional>
#include <string>

#include "common/codec.h"
#include "common/editor.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "common/summary_file.h"

namespace relk {
namespace {

constexpr std::string_view kAmountMask = "######.##";
// The name field ends just before the amount: 10 + 20 = 30 on the left and 45 + 20 = 65 on the
// right. A wider name needs new columns in LineOf. kAmountWidth must match the length of
// kAmountMask.
constexpr int kNameWidth = 20;
constexpr int kAmountWidth = 9;

// Where line n (1 to 23) stands on the screen.
struct SummaryLine {
  int row;
  int numberCol;
  int nameCol;
  int amountCol;
};

SummaryLine LineOf(int n) {
  if (n <= 6) return {n + 7, 6, 10, 30};
  if (n <= 11) return {n + 9, 6, 10, 30};
  if (n <= 20) return {n - 4, 41, 45, 65};
  return {n - 3, 41, 45, 65};
}

void DrawSummaryScreen(Context& ctx, const SummaryTable& table) {
  StartScreen(ctx, ctx.colours.box);
  DrawBlockBox(ctx, 5, 22, 4, 76);
  UseHeading(ctx);
  const std::string title = "CHANGE SUMMARY CATEGORIES";
  PrintCentred(ctx, 4, title);
  ctx.con.PrintAt(7, 10, "INCOME CATEGORIES");
  ctx.con.PrintAt(7, 45, "CHARGE CATEGORIES");
  ctx.con.PrintAt(15, 10, "CHARGE CATEGORIES");
  for (int n = 1; n <= kSummaryCount; ++n) {
    SummaryLine p = LineOf(n);
    ctx.con.PrintAt(p.row, p.numberCol, FormatMask(n, "##") + (n <= 20 ? ". " : ""));
  }
  UseText(ctx);
  for (int n = 1; n <= kSummaryCount; ++n) {
    SummaryLine p = LineOf(n);
    const SummaryCatRecord& e = table[static_cast<size_t>(n) - 1];
    ctx.con.PrintAt(p.row, p.nameCol, e.SUMNAME);
    ctx.con.PrintAt(p.row, p.amountCol, FormatMask(e.SUMAMOUNT, kAmountMask));
  }
  UseHeading(ctx);
  ctx.con.PrintAt(23, 6, "Line to Change (0 = DONE): ");
}

// The warning for a restricted or used category; true after "Y".
bool ConfirmChange(Context& ctx) {
  UseHeading(ctx);
  ctx.con.Cls();
  const std::string first = "This summary category has amounts assigned to it";
  int c = CentreColumn(first);
  ctx.con.PrintAt(6, c, first);
  ctx.con.PrintAt(7, c, "or is restricted and should not be changed until");
  ctx.con.PrintAt(8, c, "after End of Year processing is performed.  Any");
  ctx.con.PrintAt(9, c, "changes may confuse the audit trail.  If it is");
  ctx.con.PrintAt(10, c, "restricted you may not change its name.");
  ctx.con.PrintAt(12, c, "Do you really want to change it (Y or N):");
  // N is the preset answer, so a plain Enter declines the change.
  std::string a = EditTextAtCursor(ctx, 1, "N");
  return !ctx.escape && (a == "Y" || a == "y");
}

// The name (unless restricted), then the amount of line n.
void EditLine(Context& ctx, SummaryCatRecord& e, int n, bool restricted) {
  SummaryLine p = LineOf(n);
  if (!restricted) {
    std::string name = EditText(ctx, p.row, p.nameCol, kNameWidth, e.SUMNAME);
    UseHeading(ctx);
    if (ctx.escape) {
      // Escape in the name puts the old name back on the screen and skips the amount as well.
      ShowField(ctx, p.row, p.nameCol, kNameWidth, e.SUMNAME);
      return;
    }
    e.SUMNAME = ToUpper(name);
    // Shown again because the stored name is in capitals, whatever was typed.
    ShowField(ctx, p.row, p.nameCol, kNameWidth, e.SUMNAME);
  }
  NumberResult r = EditDecimal(ctx, p.row, p.amountCol, kAmountWidth, e.SUMAMOUNT, kAmountMask);
  // Escape here gives up only the amount; a name entered just before is already stored and stays.
  if (ctx.escape) {
    UseText(ctx);
    ctx.con.PrintAt(p.row, p.amountCol, FormatMask(e.SUMAMOUNT, kAmountMask));
  } else {
    e.SUMAMOUNT = r.value;
  }
  UseHeading(ctx);
}

// Categories that a short (damaged) file lacks are shown and kept as blank,
// unused categories.
void MendShortTable(SummaryTable& table, uint64_t length) {
  for (size_t i = 0; i < table.size(); ++i) {
    // Records that lie wholly within the file are left alone. With a length of five and a half
    // records, entries 0 to 4 are skipped and mending starts at entry 5, where the part of the
    // name that was read is kept.
    if ((i + 1) * kSummaryRecordLength <= length) continue;
    SummaryCatRecord& e = table[i];
    for (char& ch : e.SUMNAME)
      if (ch == '\0') ch = ' ';
    if (e.SUMSTATUS != "U" && e.SUMSTATUS != "N") e.SUMSTATUS = "N";
  }
}

// Writes the table; on failure the operator may retry or give up.
void SaveTable(Context& ctx, const std::string& name, const SummaryTable& table) {
  while (!SaveSummaryTable(ctx.fs, name, table)) {
    // Giving up leaves the edits in st.summary only, with the file not updated.
    ShowNotice(ctx, "SUMMARY.CAT could not be written.  ESC to QUIT, any other key to RETRY");
    if (ctx.escape) return;
  }
}

}  // namespace

void SummaryCategories(Context& ctx, CatMaintState& st) {
  StartScreen(ctx, ctx.colours.heading);
  const std::string name = ctx.settings.DataFile(kSummaryFileName);
  std::optional<uint64_t> length = ctx.fs.Length(name);
  // A file that is there but cannot be read is never replaced by the
  // defaults: its categories would be lost.
  if (!length && ctx.fs.Present(name)) {
    ShowNotice(ctx, "SUMMARY.CAT could not be read ... key to CONTINUE");
    return;
  }
  // A missing file, or an empty one, starts with the defaults.
  if (!length || *length == 0) {
    if (!SaveSummaryTable(ctx.fs, name, DefaultSummaryTable())) {
      ShowNotice(ctx, "SUMMARY.CAT could not be created ... key to CONTINUE");
      return;
    }
    // The length from before is absent or 0 and would make the new file look unreadable or short
    // below.
    length = ctx.fs.Length(name);
  }
  bool exists = false;
  st.summary = LoadSummaryTable(ctx.fs, name, &exists);
  if (!exists || !length) {
    ShowNotice(ctx, "SUMMARY.CAT could not be read ... key to CONTINUE");
    return;
  }
  if (*length < kSummaryCount * kSummaryRecordLength) {
    ShowNotice(ctx, "SUMMARY.CAT is short: missing categories shown blank ... key to CONTINUE");
    MendShortTable(st.summary, *length);
  }
  DrawSummaryScreen(ctx, st.summary);
  for (;;) {
    UseHeading(ctx);
    NumberResult r = EditWhole(ctx, 23, 33, 2, 0, "##");
    if (ctx.escape || r.value == 0) {
      // Escape saves as well: every change made so far is kept.
      SaveTable(ctx, name, st.summary);
      return;
    }
    // Checked before the number becomes an index: 24 just asks again, while 23 leads to entry 22.
    if (r.value < 0 || r.value > kSummaryCount) continue;
    const int n = static_cast<int>(r.value);
    SummaryCatRecord& e = st.summary[static_cast<size_t>(n) - 1];
    const bool restricted = IsRestrictedSummary(n);
    if (restricted || e.IsInUse()) {
      bool yes = ConfirmChange(ctx);
      // The warning cleared the screen, so it is redrawn before the answer is looked at; both
      // editing and the next prompt need it.
      DrawSummaryScreen(ctx, st.summary);
      if (!yes) continue;
    }
    EditLine(ctx, e, n, restricted);
  }
}

}  // namespace relk
