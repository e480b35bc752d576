#include "main/transaction_sort.h"

#include <algorithm>
#include <string>

#include "common/editor.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "common/transaction_file.h"

namespace relk {
namespace {

constexpr size_t kRecord = kTransactionRecordLength;

char SlotLetter(int slot) {
  return static_cast<char>('A' + slot);
}

// A cleared screen with a message of two lines from row 7, both starting at
// the column of the first, and a key.
void ShowTrouble(Context& ctx, const std::string& line1, const std::string& line2) {
  UseHeading(ctx);
  ctx.con.TextMode();
  Bell(ctx);
  const int col = std::max(1, CentreColumn(line1));
  ctx.con.PrintAt(7, col, line1);
  ctx.con.PrintAt(8, col, line2);
  WaitKey(ctx);
}

// "File ... exists....": true when the existing file is to be replaced,
// false to list it as it is, nullopt on Escape.
std::optional<bool> AskReplace(Context& ctx, const std::string& sortedName) {
  UseHeading(ctx);
  ctx.con.TextMode();
  const std::string exists = "File " + sortedName + " exists....";
  PrintCentred(ctx, 7, exists);
  const std::string question = "Do you want to create another (Y or N): ";
  ctx.con.Locate(8, CentreColumn(question));
  ctx.con.ShowCursor(true);
  ctx.con.Print(question);
  std::string answer = ToUpper(EditTextAtCursor(ctx, 1, "N"));
  if (ctx.escape) return std::nullopt;
  return answer == "Y";
}

// The progress display of the sort: a marker under a scale of 0 to 100.
class SortProgress {
 public:
  SortProgress(Context& ctx, int n) : ctx_(ctx), n_(n) {}

  void Draw(const std::string& from, const std::string& to) {
    UseHeading(ctx_);
    ctx_.con.TextMode();
    const std::string title = "SORTING " + from + " TO " + to;
    ctx_.con.PrintAt(7, std::max(1, CentreColumn(title)), title);
    const std::string percent = "PERCENT SORT COMPLETED";
    PrintCentred(ctx_, 10, percent);
    for (int x = 0; x <= 50; x += 5) ctx_.con.PrintAt(11, x + 12, FormatMask(2 * x, "####"));
    ctx_.con.PrintAt(12, kFirst, std::string(kLast - kFirst + 1, static_cast<char>(194)));
    for (int c = kFirst; c <= kLast; c += 5) ctx_.con.PrintAt(12, c, std::string(1, '\xC1'));
    ctx_.con.Tick();
    // Seen before the work begins, however soon after the last key.
    ctx_.con.Refresh();
  }

  // Before partition p.
  void Partition(int p) {
    const int col = kFirst + static_cast<int>(RoundHalfEven(50.0 * p / n_));
    if (col != shown_) Show(col);
    ctx_.con.Tick();
  }

  // The marker at 100, seen while the sorted file is written.
  void Finish() {
    Show(kLast);
    ctx_.con.Tick();
    ctx_.con.Refresh();
  }

 private:
  static constexpr int kFirst = 15;
  static constexpr int kLast = 65;
  static constexpr int kRow = 13;

  void Show(int col) {
    if (shown_ > 0) ctx_.con.PrintAt(kRow, shown_, " ");
    ctx_.con.PrintAt(kRow, col, "\x7F");
    ctx_.con.Locate(kRow, col);
    shown_ = col;
  }

  Context& ctx_;
  int n_;
  int shown_ = 0;  // column of the marker on screen, 0 before the first
};

}  // namespace

std::string SortFieldLabel(const Context& ctx, int n) {
  std::string number = (n < 10 ? " " : "") + std::to_string(n) + " - ";
  if (n == 1) return number + ctx.settings.idTitleCapitalised + std::string(SortFieldName(n));
  return number + std::string(SortFieldName(n));
}

std::optional<SortParameters> AskSortParameters(Context& ctx) {
  constexpr int w = 25;  // the length of " 9 - Transaction Category"
  const int left = 38 - static_cast<int>(RoundHalfEven((w + 6) / 2.0));
  const int right = w + left + 10;
  const int letterCol = left + 29;
  for (;;) {
    SortParameters params;
    StartScreen(ctx, ctx.colours.box);
    DrawBlockBox(ctx, 5, 20, left, right);
    UseHeading(ctx);
    const std::string title = "SORT PARAMETER SELECTION";
    PrintCentred(ctx, 4, title);
    for (int n = 1; n <= kSortFieldCount; ++n)
      ctx.con.PrintAt(n + 6, left + 2, SortFieldLabel(ctx, n));
    const std::string defaults = "Default Parameters Are " + ctx.settings.idTitle + " ID and DATE";
    PrintCentred(ctx, 23, defaults);
    ctx.con.PrintAt(7, letterCol, "A");
    ctx.con.PrintAt(8, letterCol, "B");

    bool defaultsShown = true;
    int slot = 0;
    while (slot < 5) {
      UseHeading(ctx);
      ctx.con.PrintAt(21, left, std::string(45, ' '));
      ctx.con.Locate(21, left);
      ctx.con.ShowCursor(true);
      ctx.con.Print(std::string("Select Sort Parameter ") + SlotLetter(slot) + " (0 when DONE): ");
      const std::string answer = EditTextAtCursor(ctx, 2, "0");
      if (ctx.escape) return std::nullopt;
      if (answer == "0") break;
      const double number = RoundHalfEven(NumericValue(answer));
      if (number < 1 || number > kSortFieldCount) continue;
      const int field = static_cast<int>(number);
      if (defaultsShown) {
        ctx.con.PrintAt(23, CentreColumn(defaults), std::string(defaults.size(), ' '));
        ctx.con.PrintAt(7, letterCol, " ");
        ctx.con.PrintAt(8, letterCol, " ");
        params.slots = {0, 0, 0, 0, 0};
        defaultsShown = false;
      }
      bool used = false;
      for (int s : params.slots) used = used || s == field;
      if (used) {
        ShowNotice(ctx, "That Sort Parameter Has Already Been Used ...");
        continue;
      }
      params.slots[static_cast<size_t>(slot)] = field;
      ctx.con.PrintAt(field + 6, letterCol, std::string(1, SlotLetter(slot)));
      ++slot;
    }

    UseHeading(ctx);
    ctx.con.TextMode();
    const std::string selected = "The Selected Sort Parameters Are: ";
    const int p = CentreColumn(selected);
    ctx.con.PrintAt(7, p, selected);
    int row = 7;
    for (int k = 0; k < 5; ++k) {
      const int field = params.slots[static_cast<size_t>(k)];
      if (field == 0) continue;
      row = k + 8;
      ctx.con.PrintAt(row, p + 10,
                      std::string(1, SlotLetter(k)) + " - " + SortFieldLabel(ctx, field).substr(5));
    }
    for (;;) {
      ctx.con.Locate(row + 2, p);
      ctx.con.ShowCursor(true);
      ctx.con.Print("Are These Acceptable (Y or N): ");
      const std::string answer = ToUpper(EditTextAtCursor(ctx, 1, "Y"));
      if (ctx.escape || answer == "N") break;
      if (answer == "Y") return params;
    }
  }
}

std::optional<std::string> MakeSortedCopy(Context& ctx, const std::string& transactionName, int n) {
  const std::string sortedName = SortedFileName(transactionName);
  if (ctx.fs.Exists(sortedName)) {
    std::optional<bool> replace = AskReplace(ctx, sortedName);
    if (!replace) return std::nullopt;
    if (!*replace) return sortedName;
  }

  std::optional<std::string> records = ReadTransactionRecords(ctx.fs, transactionName, n);
  if (!records) {
    ShowTrouble(ctx, "File " + transactionName + " Cannot Be Read!", "Key to CONTINUE ...");
    return std::nullopt;
  }
  // The sorted file is written once: sorted, or as copied when it holds one
  // record or the operator leaves the parameter screen. What it
  // holds then is what copying it first and sorting it in place would have
  // left, and a run cut short leaves the old file or the new one.
  auto write = [&](std::string_view bytes) {
    if (WriteSortedRecords(ctx.fs, sortedName, bytes)) return true;
    ShowTrouble(ctx, "Sorted File " + sortedName + " Cannot Be Written!", "Key to CONTINUE ...");
    return false;
  };
  const int count = static_cast<int>(records->size() / kRecord);
  if (count == 1) {
    if (!write(*records)) return std::nullopt;
    return sortedName;
  }

  std::optional<SortParameters> params = AskSortParameters(ctx);
  if (!params) {
    (void)write(*records);
    return std::nullopt;
  }

  SortProgress progress(ctx, count);
  progress.Draw(transactionName, sortedName);
  std::string sorted = SortRecords(*records, *params, [&](int p) { progress.Partition(p); });
  progress.Finish();
  if (!write(sorted)) return std::nullopt;
  return sortedName;
}

}  // namespace relk
