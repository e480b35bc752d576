#include "catmaint/deletion.h"

#include <optional>
#include <string>

#include "catmaint/category_editor.h"
#include "common/editor.h"
#include "common/screen.h"
#include "common/transcat_file.h"

namespace relk {
namespace {

constexpr std::string_view kReorderFileName = "TRANS.###";
constexpr int kPromptRow = 14;

// The warning before deleting; false after Escape.
bool ConfirmDeletionNote(Context& ctx) {
  UseHeading(ctx);
  ctx.con.Cls();
  const std::string second = "cause the transaction list to be reordered and some";
  int c = CentreColumn(second);
  ctx.con.PrintAt(7, c, "Note that deletion of a transaction category will");
  ctx.con.PrintAt(8, c, second);
  ctx.con.PrintAt(9, c, "transaction reference numbers may therefore change.");
  ctx.con.PrintAt(11, c, "ESC to QUIT, any other key to CONTINUE ...");
  WaitKey(ctx);
  return !ctx.escape;
}

// Asks for a category until one without active data is chosen and shown;
// nullopt when the operator leaves with 0 or Escape.
std::optional<int> ChooseCategory(Context& ctx, CatMaintState& st, int count,
                                  TransCatRecord& chosen) {
  for (;;) {
    UseHeading(ctx);
    ctx.con.PrintAt(kPromptRow, kEditorLeft, "Transaction Category to Delete (0 = EXIT): ");
    double v = EnterWhole(ctx, kPromptRow, kEditorLeft + 43, 4);
    if (ctx.escape || v == 0) return std::nullopt;
    if (v < 1 || v > count) {
      ShowNotice(ctx, "RECORD NOT ON FILE ... Key to CONTINUE");
      continue;
    }
    int n = static_cast<int>(v);
    std::optional<TransCatRecord> r = LoadCategory(ctx, n);
    if (!r) continue;
    ShowCategory(ctx, *r);
    st.billingDay = r->BillingDay();
    if (r->HasActiveData()) {
      ShowNotice(ctx,
                 std::string("CANNOT DELETE A CATEGORY WITH ACTIVE DATA ...") + " Key to CONTINUE");
      continue;
    }
    chosen = *r;
    return n;
  }
}

// The live records of TRANS.CAT in order, each re-encoded (reserved area
// blank); nullopt when the file cannot be read whole or its length is not a
// whole number of records (nothing may be cut off).
std::optional<RecordSet> LiveRecords(Context& ctx, const std::string& name) {
  TransCatFile file(ctx.fs, name);
  ReadAllResult all = file.Records().ReadAllRecords();
  if (!all.ok() || all.partialTail) return std::nullopt;
  RecordSet live(kTransCatRecordLength);
  for (int n = 1; n <= all.records.Count(); ++n) {
    TransCatRecord r = DecodeTransCat(all.records.Get(n));
    if (!r.IsDeleted()) live.Append(EncodeTransCat(r));
  }
  return live;
}

}  // namespace

void DeleteCategories(Context& ctx, CatMaintState& st) {
  if (!ConfirmDeletionNote(ctx)) return;
  std::optional<int> count = CountCategories(ctx);
  if (!count) return;
  for (;;) {
    DrawCategoryEditor(ctx, st, "DELETE TRANSACTION CATEGORY");
    TransCatRecord r;
    std::optional<int> n = ChooseCategory(ctx, st, *count, r);
    if (!n) return;
    UseHeading(ctx);
    ctx.con.PrintAt(kPromptRow, kEditorLeft, std::string(50, ' '));
    ctx.con.ShowCursor(true);
    ctx.con.PrintAt(kPromptRow, kEditorLeft, "Delete this Record (Y or N): ");
    std::string a = EditTextAtCursor(ctx, 1, "N");
    if (!ctx.escape && (a == "Y" || a == "y")) {
      r.ACTIVE = "D";
      st.deletionPending = true;
      SaveCategory(ctx, *n, r);
    }
  }
}

void ReorderCategories(Context& ctx) {
  StartScreen(ctx, ctx.colours.heading);
  const std::string title = "Reordering Transaction Category File";
  PrintCentred(ctx, 7, title);
  const std::string name = ctx.settings.DataFile(kTransCatFileName);
  const std::string temp = ctx.settings.DataFile(kReorderFileName);
  std::optional<RecordSet> live = LiveRecords(ctx, name);
  // TRANS.### is written whole (a stale one is replaced) and synced before
  // it is renamed over TRANS.CAT, so there is always a complete TRANS.CAT.
  TransCatFile copy(ctx.fs, temp);
  if (live && copy.Records().ReplaceAllRecords(*live) && ctx.fs.Rename(temp, name)) return;
  const std::string first = "TRANS.CAT could not be reordered and is left as it was;";
  int c = CentreColumn(first);
  ctx.con.PrintAt(9, c, first);
  ctx.con.PrintAt(10, c, "the deleted categories stay marked until the next time.");
  ctx.con.PrintAt(12, c, "Key to CONTINUE ...");
  ctx.con.ShowCursor(true);
  Bell(ctx);
  WaitKey(ctx);
}

}  // namespace relk
