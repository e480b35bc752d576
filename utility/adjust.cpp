// Transaction category adjustment: corrects TOTAL, QUANTITY, USED and, for
// automatically billed categories, the billing status of one category at a
// time after a posting or billing error.
#include <string>

#include "common/codec.h"
#include "common/editor.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "common/system_file.h"
#include "common/transcat_file.h"
#include "utility/functions.h"

namespace relk {
namespace {

// The screen is laid out around the label "Title: " and a 30-character
// title: (7 + 30) / 2 = 18.5 from the centre, rounded half to even.
constexpr int kLeft = 20;   // 38 - 18.5
constexpr int kRight = 60;  // 41 + 18.5
constexpr int kLabel = kLeft + 2;
constexpr int kValue = kLeft + 23;
constexpr int kPromptRow = 19;

constexpr std::string_view kMoneyMask = "######.##";
constexpr std::string_view kCountMask = "####";

struct Line {
  int row;
  std::string_view label;
};
constexpr Line kNumberLine{10, "Category No: "};
constexpr Line kTitleLine{11, "Title: "};
constexpr Line kTotalLine{13, "1 - Total Amount: "};
constexpr Line kQuantityLine{14, "2 - Total Quantity: "};
constexpr Line kUsedLine{15, "3 - Times Used: "};
constexpr Line kBilledLine{16, "4 - Billing Status: "};

std::string BilledText(const TransCatRecord& r) {
  return r.IsBilled() ? "Y" : "N";
}

// Shows a value in the text colour; the cells up to the box are blanked
// first, so a shorter value leaves nothing of a longer one behind.
void ShowValue(Context& ctx, int row, int col, std::string_view text) {
  UseText(ctx);
  ctx.con.PrintAt(row, col, std::string(static_cast<size_t>(kRight - col), ' '));
  ctx.con.PrintAt(row, col, text);
}

void ShowValues(Context& ctx, int number, const TransCatRecord& r) {
  ShowValue(ctx, kNumberLine.row, kLeft + 16, FormatMask(number, kCountMask));
  ShowValue(ctx, kTitleLine.row, kLeft + 9, r.TITLE);
  ShowValue(ctx, kTotalLine.row, kValue, FormatMask(r.TOTAL, kMoneyMask));
  ShowValue(ctx, kQuantityLine.row, kValue, FormatMask(r.QUANTITY, kMoneyMask));
  ShowValue(ctx, kUsedLine.row, kValue, FormatMask(r.USED, kCountMask));
  ShowValue(ctx, kBilledLine.row, kValue, BilledText(r));
}

void DrawAdjustmentScreen(Context& ctx) {
  ctx.con.Color(ctx.colours.box, ctx.colours.background);
  ctx.con.TextMode();
  DrawBlockBox(ctx, 8, 18, kLeft, kRight);
  UseHeading(ctx);
  std::string_view title = "TRANSACTION CATEGORY ADJUSTMENT";
  PrintCentred(ctx, 7, title);
  for (const Line& l : {kNumberLine, kTitleLine, kTotalLine, kQuantityLine, kUsedLine, kBilledLine})
    ctx.con.PrintAt(l.row, kLabel, l.label);
}

// A prompt on row 19 after blanking the given number of cells; the answer
// is read at the cursor.
std::string PromptLine(Context& ctx, int blanks, std::string_view prompt, int width,
                       std::string_view defaultText) {
  UseHeading(ctx);
  if (blanks > 0)
    ctx.con.PrintAt(kPromptRow, kLabel, std::string(static_cast<size_t>(blanks), ' '));
  ctx.con.PrintAt(kPromptRow, kLabel, prompt);
  ctx.con.ShowCursor(true);
  return EditTextAtCursor(ctx, width, defaultText);
}

// The record as the adjustment writes it back: SUMNO as its number with one
// leading blank, AUTODATE after the range correction, the rest as read.
TransCatRecord AsWritten(TransCatRecord r) {
  r.SUMNO = NumberText(r.SummaryNumber());
  r.AUTODATE = r.BillingDay();
  return r;
}

enum class Finish { kNext, kLeave };

// Steps 6 and 7 for one category: line edits in memory, then save or
// discard.
Finish AdjustOne(Context& ctx, TransCatFile& file, int number, TransCatRecord r) {
  for (;;) {
    ShowValues(ctx, number, r);
    std::string line = PromptLine(ctx, 40, "Line to Change (ESC to EXIT, 0 = DONE): ", 1, "0");
    if (ctx.escape) return Finish::kLeave;
    if (line < "0" || line > "4") continue;
    switch (line[0]) {
      case '1': {
        NumberResult v = EditDecimal(ctx, kTotalLine.row, kValue, 9, r.TOTAL, kMoneyMask);
        if (!ctx.escape) r.TOTAL = v.value;
        break;
      }
      case '2': {
        NumberResult v = EditDecimal(ctx, kQuantityLine.row, kValue, 9, r.QUANTITY, kMoneyMask);
        if (!ctx.escape) r.QUANTITY = v.value;
        break;
      }
      case '3': {
        NumberResult v = EditWhole(ctx, kUsedLine.row, kValue, 4, r.USED, kCountMask);
        if (!ctx.escape) r.USED = static_cast<float>(v.value);
        break;
      }
      case '4': {
        if (r.AUTOBILL != "Y") {
          ShowNotice(ctx, "Only Auto Billing Categories Can Be Changed");
          break;
        }
        std::string answer = EditText(ctx, kBilledLine.row, kValue, 1, BilledText(r));
        if (!ctx.escape) r.BILLED = ToUpper(answer) == "Y" ? "0" : "1";
        break;
      }
      default: {  // '0': done
        std::string save = PromptLine(ctx, 45, "Save Changes (Y or N): ", 1, "Y");
        if (ctx.escape) return Finish::kLeave;
        if (ToUpper(save) == "Y" && !file.Write(number, AsWritten(r))) {
          ShowNotice(ctx, "Changes Not Saved - Transaction Category File Could Not Be Written");
        }
        return Finish::kNext;
      }
    }
  }
}

}  // namespace

void AdjustCategory(Context& ctx) {
  LoadSystemFile(ctx);
  UseHeading(ctx);
  ctx.con.Cls();
  TransCatFile file(ctx.fs, ctx.settings.DataFile(kTransCatFileName));
  CountResult count = file.Count();
  if (!count.ok()) {
    std::string message = count.state == FileState::kMissing
                              ? "Transaction Category File Not Found ... Key to CONTINUE"
                              : CountProblem(count, file.Records().Name()) + " ... Key to CONTINUE";
    ctx.con.Cls();
    Bell(ctx);
    ctx.con.Locate(7, CentreColumn(message));
    ctx.con.ShowCursor(true);
    ctx.con.Print(message);
    WaitKey(ctx);
    return;
  }

  UseHeading(ctx);
  ctx.con.Cls();
  constexpr std::string_view kWarning[] = {
      "This module should only be used to correct a posting",
      "or billing error.  You must be sure to preserve the",
      "audit trail and accurately reflect the true business",
      "activity represented in the transaction category.",
      "Do you want to Continue (Y or N): ",
  };
  int c = CentreColumn(kWarning[0]);
  for (int i = 0; i < 5; ++i) ctx.con.PrintAt(7 + i, c, kWarning[i]);
  ctx.con.ShowCursor(true);
  std::string go = EditTextAtCursor(ctx, 1, "N");
  if (ctx.escape || ToUpper(go) != "Y") return;

  for (;;) {
    DrawAdjustmentScreen(ctx);
    int number = 0;
    for (;;) {
      // The prompt and its field are blanked first, so that nothing of an
      // answer refused before stands next to the default.
      std::string answer = PromptLine(ctx, 40, "Category No. to Adjust (0 to EXIT): ", 4, "0");
      if (ctx.escape) return;
      double n = RoundHalfEven(NumericValue(answer));
      if (n <= 0) return;
      if (n > count.count) {
        ShowNotice(ctx, "Transaction Category Number Out of Range");
        continue;
      }
      number = static_cast<int>(n);
      break;
    }
    auto record = file.Read(number);
    if (!record) {
      ShowNotice(ctx, "Transaction Category File Could Not Be Read");
      continue;
    }
    TransCatRecord r = *record;
    r.AUTODATE = r.BillingDay();
    if (AdjustOne(ctx, file, number, r) == Finish::kLeave) return;
  }
}

}  // namespace relk
