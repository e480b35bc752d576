/*
 * Adds a chosen number of placeholder categories to the category file, or starts the file with
 * them. The operator first confirms, then the present records are counted and read into memory,
 * and only then is the size of the block asked for. The placeholders are appended to that copy in
 * memory, and the copy replaces the file in one write at the end. Leaving or failing at an earlier
 * step therefore writes no placeholders.
 */
#include "catmaint/block_creation.h"

#include <optional>
#include <string>

#include "catmaint/category_editor.h"
#include "common/editor.h"
#include "common/numbers.h"
#include "common/record_file.h"
#include "common/screen.h"
#include "common/transcat_file.h"

namespace relk {
namespace {

// The offered answer is "N", so plain Enter declines, as do Escape and anything but "Y" or "y".
bool ConfirmBlock(Context& ctx) {
  StartScreen(ctx, ctx.colours.heading);
  const std::string first = "This program allows you to create a transaction category";
  int c = CentreColumn(first);
  ctx.con.PrintAt(7, c, first);
  ctx.con.PrintAt(8, c, "file if one does not exist or to add to an existing file.");
  ctx.con.ShowCursor(true);
  ctx.con.PrintAt(9, c, "Do you want to continue (Y or N): ");
  std::string a = EditTextAtCursor(ctx, 1, "N");
  return !ctx.escape && (a == "Y" || a == "y");
}

// The size of the block, starting at category first; nullopt after Escape.
std::optional<int> AskBlockSize(Context& ctx, int first) {
  ctx.con.Cls();
  const std::string a = "How many Transaction Categories do you want to";
  const std::string b =
      first == 1 ? "have in the file being created: " : "add to the existing file: ";
  int c = CentreColumn(a);
  ctx.con.PrintAt(7, c, a);
  // With 32 760 categories on file, first is 32761 and 7 more fit; for a new file the room is the
  // full 32 767.
  const int room = kMaxRecords - first + 1;
  for (;;) {
    ctx.con.ShowCursor(true);
    ctx.con.PrintAt(8, c, b);
    NumberResult r = EditWhole(ctx, 8, c + static_cast<int>(b.size()) + 1, 4, 100, "####");
    if (ctx.escape) return std::nullopt;
    int k = static_cast<int>(RoundHalfEven(r.value));
    // Zero only asks again; Escape is the way to leave without a block.
    if (k == 0) continue;
    // Category numbers end at 32 767: a block that would pass it is refused
    // whole.
    if (k > room) {
      ShowNotice(ctx, "No more than " + std::to_string(room) +
                          " can be added (last number 32767) ... key to CONTINUE");
      continue;
    }
    return k;
  }
}

}  // namespace

void CreateCategoryBlock(Context& ctx) {
  if (!ConfirmBlock(ctx)) return;
  const std::string name = ctx.settings.DataFile(kTransCatFileName);
  int first = 1;
  TransCatFile file(ctx.fs, name);
  RecordSet existing(kTransCatRecordLength);
  // A missing file is not counted or read: the set stays empty and first stays 1, which also
  // selects the prompt for a new file.
  if (ctx.fs.Exists(name)) {
    std::optional<int> count = CountCategories(ctx);
    if (!count) return;
    if (*count >= kMaxRecords) {
      ShowNotice(ctx, "TRANS.CAT is full (32767 categories) ... key to CONTINUE");
      return;
    }
    ReadAllResult all = file.Records().ReadAllRecords();
    // The copy read here later replaces the file, so a short read or a count that differs would
    // lose categories. Any mismatch ends the option before writing.
    if (!all.ok() || all.partialTail || all.records.Count() != *count) {
      ShowNotice(ctx, "TRANS.CAT could not be read ... key to CONTINUE");
      return;
    }
    existing = std::move(all.records);
    first = *count + 1;
  }
  std::optional<int> size = AskBlockSize(ctx, first);
  if (!size) return;
  const int k = *size;
  ctx.con.Cls();
  const std::string adding = "Adding Transaction Categories";
  int c = CentreColumn(adding);
  ctx.con.PrintAt(7, c, adding);
  ctx.con.ShowCursor(true);
  ctx.con.PrintAt(8, c, "One Moment Please ... ");
  ctx.con.Tick();
  // The whole file is written anew, so that either the whole block is added
  // or the file stays as it was.
  const std::string placeholder = EncodeTransCat(TransCatRecord::Placeholder());
  existing.MutableBytes().reserve(existing.Bytes().size() +
                                  static_cast<size_t>(k) * placeholder.size());
  // New numbers follow the old ones without a gap: 100 added to 250 become categories 251 to 350.
  for (int i = 0; i < k; ++i) existing.Append(placeholder);
  if (!file.Records().ReplaceAllRecords(existing)) {
    ShowNotice(ctx, "TRANS.CAT could not be written ... key to CONTINUE");
  }
}

}  // namespace relk
