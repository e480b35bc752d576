/*
 * Draws the customer screen and runs the plans screen reached from it. The numbered lines come
 * from one layout table, which gives both the drawing code and the line editors their label, row,
 * column and width, so a field is edited where it is shown. Drawing has two steps: the frame and
 * labels first, then the customer's values over them. The plans screen is a loop that reads the
 * plans file, lists this customer's plans, takes one action and writes the result, so each pass
 * starts again from what is on disk.
 */
#include "customers/customer_screen.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "common/codec.h"
#include "common/editor.h"
#include "common/numbers.h"
#include "common/plans_file.h"
#include "common/screen.h"
#include "common/summary_file.h"
#include "common/transcat_file.h"
#include "customers/customer_order.h"
#include "customers/master_file.h"

namespace relk {
namespace {

constexpr int kLabelCol = kCustomerBoxLeft + 2;
constexpr int kBoxTop = 3;
constexpr int kBoxBottom = 18;
// Keeps the box centred on an 80-column screen: a change of its width has to move its left edge as
// well.
static_assert(kCustomerBoxLeft == 40 - kCustomerBoxWidth / 2);

struct LineLayout {
  std::string_view label;  // after the number; the ID line's is built
  int width;
};
// Entry n - 1 describes line n. The order must match the cases of LineText and of the editor's
// line switch, which use the same numbers.
constexpr LineLayout kLines[kLineCount] = {
    {"", 12},  // "1. <Title> ID: "
    {"2. Name: ", 30},
    {"3. Address 1: ", 27},
    {"4. Address 2: ", 27},
    {"5. City: ", 25},
    {"6. State: ", 15},
    {"7. ZIP Code: ", 10},
    {"8. Telephone: ", 14},
    {"9. Tax Exempt (Y or N): ", 1},
    {"10. Active (A or I): ", 1},
    {"11. Contact: ", 15},
    {"12. Reference: ", 30},
    {"13. Late Charge Rate: ", 7},
};

// The account figures below the box: captions of the master listing.
constexpr int kFigureCols[3] = {3, 29, 55};
constexpr int kStatusHeadRow = 20;
constexpr int kFigureRow = 21;
constexpr int kPaymentHeadRow = 23;
constexpr int kPaymentRow = 24;
constexpr std::string_view kRateHint = ".015 = 1.5%";
// The box ends at left + width - 1, so one column stays free between its edge and the hint.
constexpr int kRateHintCol = kCustomerBoxLeft + kCustomerBoxWidth + 1;

// Draws dashes from column 3 to column 77 with a gap of one blank on either side of the heading.
// For a 14-character heading at column 34, 30 dashes fill columns 3 to 32 and 29 fill columns 49
// to 77. The heading must be short enough to keep both counts from going negative, as they are
// cast to an unsigned size.
void Rule(Context& ctx, int row, std::string_view heading) {
  UseBox(ctx);
  const int c = CentreColumn(heading);
  ctx.con.PrintAt(row, 3, std::string(static_cast<size_t>(c - 4), '-'));
  ctx.con.PrintAt(row, c + static_cast<int>(heading.size()) + 1,
                  std::string(static_cast<size_t>(77 - c - static_cast<int>(heading.size())), '-'));
  UseHeading(ctx);
  ctx.con.PrintAt(row, c, heading);
}

// The slot, 0 to 2, picks the column. The value follows its caption directly, so the caption's own
// trailing blanks set the spacing, and the heading colour is in force again on return.
void Figure(Context& ctx, int row, int slot, std::string_view caption, std::string_view value) {
  UseHeading(ctx);
  ctx.con.PrintAt(row, kFigureCols[slot], caption);
  UseText(ctx);
  ctx.con.Print(value);
  UseHeading(ctx);
}

std::string Trimmed(const std::string& s) {
  return TrimRight(s);
}

std::string CheckNumberText(const std::string& ckno) {
  // As the master listing: a number only when its value is not 0.
  double v = NumericValue(ckno);
  // The eight blanks are as wide as the mask, so they cover a number shown there before.
  return v != 0 ? FormatMask(v, "########") : std::string(8, ' ');
}

}  // namespace

std::string RatePercentText(double rate) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", rate * 100);
  std::string s = text;
  // The decimal point stops the stripping of zeros: 0.015 gives "1.500" and then "1.5", while 0.1
  // gives "10.000", then "10.", and loses only the point below. Three decimals are enough because
  // a rate is stored with five.
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

int CustomerLine::col() const {
  return kLabelCol + static_cast<int>(label.size());
}

CustomerLine LineOf(const Context& ctx, int n) {
  const LineLayout& s = kLines[n - 1];
  std::string label =
      n == 1 ? "1. " + ctx.settings.idTitleCapitalised + " ID: " : std::string(s.label);
  return CustomerLine{std::move(label), kStatusRow + n, s.width};
}

// Draws no customer data: ShowCustomer has to follow, and it also prints the captions of the
// account figures.
void DrawCustomerScreen(Context& ctx, std::string_view title) {
  StartScreen(ctx, ctx.colours.box);
  DrawBlockBox(ctx, kBoxTop, kBoxBottom, kCustomerBoxLeft,
               kCustomerBoxLeft + kCustomerBoxWidth - 1);
  UseHeading(ctx);
  PrintCentred(ctx, 2, title);
  for (int n = 1; n <= kLineCount; ++n) {
    CustomerLine l = LineOf(ctx, n);
    ctx.con.PrintAt(l.row, kLabelCol, l.label);
  }
  // The rate is a monthly fraction: the hint stands beside its line, right
  // of the box.
  UseText(ctx);
  ctx.con.PrintAt(kStatusRow + kLineCount, kRateHintCol, kRateHint);
  UseHeading(ctx);
  Rule(ctx, kStatusHeadRow, "ACCOUNT STATUS");
  Rule(ctx, kPaymentHeadRow, "LAST PAYMENT");
}

// Serves both as the text shown and as the text the editor starts from. Trailing blanks are cut so
// that the padding of the stored field is not offered for editing; an unknown line number gives an
// empty text.
std::string LineText(const CustomerRecord& r, int n) {
  switch (n) {
    case 1:
      return Trimmed(r.TID);
    case 2:
      return Trimmed(r.NAME);
    case 3:
      return Trimmed(r.ADDR1);
    case 4:
      return Trimmed(r.ADDR2);
    case 5:
      return Trimmed(r.CITY);
    case 6:
      return Trimmed(r.STATE);
    case 7:
      return Trimmed(r.ZIP);
    case 8:
      return Trimmed(r.TELE);
    case 9:
      return r.EXEMPT;
    case 10:
      return r.ACTIVE;
    case 11:
      return Trimmed(r.CONTACT);
    case 12:
      return Trimmed(r.REFERENCE);
    case 13:
      return AmountText(r.LATECHG, kRateMask);
  }
  return "";
}

// Shows the value as the record holds it. The editor calls this after an entry and after Escape,
// which replaces whatever was typed with the value kept.
void ShowLine(Context& ctx, const CustomerRecord& r, int n) {
  CustomerLine l = LineOf(ctx, n);
  UseHeading(ctx);
  // The rate's typing runs two cells past its seven, and a damaged rate
  // can show wider still: blank them too.
  ShowField(ctx, l.row, l.col(), n == 13 ? static_cast<int>(kWidestAmount) : l.width,
            LineText(r, n));
}

void ShowCustomer(Context& ctx, const CustomerRecord& r) {
  for (int n = 1; n <= kLineCount; ++n) ShowLine(ctx, r, n);
  // These figures have no line number and cannot be edited here. The total is worked out from the
  // record at each showing, and the second row of figures is the one after kFigureRow.
  Figure(ctx, kFigureRow, 0, "Curr Chg: ", AmountText(r.CHARGES, kMoneyMask));
  Figure(ctx, kFigureRow, 1, "Pres Bal: ", AmountText(r.BALANCE, kMoneyMask));
  Figure(ctx, kFigureRow, 2, "Past Due: ", AmountText(r.PASTDUE, kMoneyMask));
  Figure(ctx, kFigureRow + 1, 0, "Payments: ", AmountText(r.PAYMENTS, kMoneyMask));
  Figure(ctx, kFigureRow + 1, 1, "YTD: ", AmountText(r.YTD, kMoneyMask));
  Figure(ctx, kFigureRow + 1, 2, "Total   : ", AmountText(CustomerTotal(r), kMoneyMask));
  Figure(ctx, kPaymentRow, 0, "Dt:  ", r.CKDATE);
  Figure(ctx, kPaymentRow, 1, "Ck:  ", CheckNumberText(r.CKNO));
  Figure(ctx, kPaymentRow, 2, "Am:  ", AmountText(r.LASTAMT, kMoneyMask));
}

void ShowStatus(Context& ctx, std::string_view text) {
  UseHeading(ctx);
  // Blanks the row between the box's two edges first, so that a shorter text leaves nothing of a
  // longer one.
  ctx.con.PrintAt(kStatusRow, kCustomerBoxLeft + 1,
                  std::string(static_cast<size_t>(kCustomerBoxWidth - 2), ' '));
  PrintCentred(ctx, kStatusRow, text);
}

// Clears the whole row and prints the prompt last, because the answer is then read at the cursor.
// The clearing also removes the plans key hint, which therefore has to be shown after the prompt;
// an empty prompt just clears the row.
void ShowPrompt(Context& ctx, std::string_view prompt) {
  UseHeading(ctx);
  ctx.con.PrintAt(kPromptRow, 1, std::string(80, ' '));
  ctx.con.PrintAt(kPromptRow, kCustomerBoxLeft, prompt);
  ctx.con.ShowCursor(true);
}

void ShowPlansKeyHint(Context& ctx) {
  // The caller reads its answer at the cursor, so the position is kept here and put back after the
  // hint is printed.
  const int row = ctx.con.Row();
  const int col = ctx.con.Col();
  UseHeading(ctx);
  ctx.con.PrintAt(kPromptRow, kPlansKeyHintCol, kPlansKeyHint);
  ctx.con.Locate(row, col);
}

// ---- The plans screen -----------------------------------------------------------

namespace {

constexpr int kPlansHeadRow = 6;
// Line i of the list goes to this row plus i, so kPlansShown is bound by the space above the
// action row.
constexpr int kPlansFirstRow = 7;  // rows 7 to 18
constexpr int kPlansActionRow = 20;
constexpr int kPlansAskRow = 21;
constexpr int kPlansCol = 5;
constexpr std::string_view kQuantityMask = "#####.##";
constexpr std::string_view kPlansActions = "A = ADD, C = CHANGE, R = REMOVE, ESC = DONE: ";

std::string PlanNotice(std::string_view text) {
  return std::string(text) + " ... key to CONTINUE";
}

// TRANS.CAT as the plans screen reads it: the categories by number.
struct Categories {
  TransCatFile file;
  // Stays 0 when the categories cannot be counted; Get then finds none, and each plan is listed as
  // having no such category.
  int count = 0;
  std::optional<TransCatRecord> Get(int n) const {
    if (n < 1 || n > count) return std::nullopt;
    return file.Read(n);
  }
};

// What a category on a plan is called on the screen, and why it would not
// be billed when it is not a category that can be.
std::string CategoryTitle(const Categories& cats, int n) {
  // The first reason that applies is the one shown, so a deleted placeholder reads as deleted.
  // AskCategory makes the same tests in the same order: keep the two in step.
  std::optional<TransCatRecord> c = cats.Get(n);
  if (!c) return "(no such category)";
  if (c->IsDeleted()) return "(category deleted)";
  if (c->IsPlaceholder()) return "(placeholder)";
  if (!IsBillableChargeSummary(c->SummaryNumber())) return "(not a charge)";
  return TrimBlanks(c->TITLE);
}

void DrawPlans(Context& ctx, const CustomerRecord& customer, const Categories& cats,
               const std::vector<PlanRecord>& mine) {
  StartScreen(ctx, ctx.colours.heading);
  UseHeading(ctx);
  PrintCentred(ctx, 2, ctx.settings.idTitle + " PLANS");
  PrintCentred(ctx, 4, TrimRight(customer.TID) + "  " + TrimBlanks(customer.NAME));
  ctx.con.PrintAt(kPlansHeadRow, kPlansCol,
                  "No. Cat. Title                          Quantity     Factor");
  UseText(ctx);
  // The number printed, i + 1, is the one AskLine takes back as an answer.
  for (size_t i = 0; i < mine.size() && i < static_cast<size_t>(kPlansShown); ++i) {
    const PlanRecord& p = mine[i];
    std::optional<TransCatRecord> c = cats.Get(p.TRANSCAT);
    // Nine blanks match the width of the factor's mask.
    const std::string factor = c ? FormatMask(c->FACTOR, "######.##") : std::string(9, ' ');
    ctx.con.PrintAt(kPlansFirstRow + static_cast<int>(i), kPlansCol,
                    FormatMask(static_cast<double>(i + 1), "##") + "  " +
                        FormatMask(p.TRANSCAT, "####") + " " +
                        PadTo(CategoryTitle(cats, p.TRANSCAT), 30) + " " +
                        FormatMask(p.QUANTITY, kQuantityMask) + "  " + factor);
  }
  if (mine.empty()) ctx.con.PrintAt(kPlansFirstRow, kPlansCol, "No plans");
  UseHeading(ctx);
}

// Asks on the question row; the prompt is blanked again after.
void AskAt(Context& ctx, std::string_view prompt) {
  UseHeading(ctx);
  ctx.con.PrintAt(kPlansAskRow, 1, std::string(80, ' '));
  ctx.con.PrintAt(kPlansAskRow, kPlansCol, prompt);
  ctx.con.ShowCursor(true);
}
// Matches the column at which AskAt prints, so both must be given the same prompt for the field to
// start right behind it.
int AskCol(std::string_view prompt) {
  return kPlansCol + static_cast<int>(prompt.size());
}

// A line of the list, 1 to the count shown; 0 for Escape or none.
int AskLine(Context& ctx, std::string_view prompt, size_t count) {
  AskAt(ctx, prompt);
  const double n = EnterWhole(ctx, kPlansAskRow, AskCol(prompt), 2);
  if (ctx.escape) return 0;
  // The range is tested before the cast to int. With no plans the upper bound is 0, so whatever
  // number is typed is refused.
  if (!(n >= 1 && n <= static_cast<double>(std::min(count, static_cast<size_t>(kPlansShown))))) {
    ShowNotice(ctx, PlanNotice("No Such Line"));
    return 0;
  }
  return static_cast<int>(n);
}

// A quantity above 0; nullopt after Escape or a refusal. A "-" typed
// would be dropped by the field and the quantity billed positive: it is
// refused and the quantity asked again.
std::optional<double> AskQuantity(Context& ctx, double current) {
  const std::string prompt = "Quantity: ";
  NumberResult q{};
  for (;;) {
    AskAt(ctx, prompt);
    q = EditDecimal(ctx, kPlansAskRow, AskCol(prompt), 8, current, kQuantityMask);
    if (ctx.escape) return std::nullopt;
    if (!q.minusTyped) break;
    ShowNotice(ctx, PlanNotice("Quantities Are Entered Positive"));
  }
  // Unlike a minus sign, a quantity of 0 is not asked again: the action is given up and the list
  // returns.
  if (!(q.value > 0)) {
    ShowNotice(ctx, PlanNotice("The Quantity Must Be More Than 0"));
    return std::nullopt;
  }
  return q.value;
}

// A category that can be billed and is not on the plan yet; nullopt after
// Escape or a refusal.
std::optional<int16_t> AskCategory(Context& ctx, const Categories& cats,
                                   const std::vector<PlanRecord>& mine) {
  const std::string prompt = "Category Number: ";
  AskAt(ctx, prompt);
  const double typed = EnterWhole(ctx, kPlansAskRow, AskCol(prompt), 4);
  if (ctx.escape || typed == 0) return std::nullopt;
  // A number outside the file becomes 0, for which Get finds nothing: with 40 categories, 55 ends
  // in "No Such Category". The cast happens only once the range is known.
  const int n = typed >= 1 && typed <= cats.count ? static_cast<int>(typed) : 0;
  std::optional<TransCatRecord> c = cats.Get(n);
  const std::string number = "Category " + TrimBlanks(FormatMask(typed, "####"));
  if (!c) {
    ShowNotice(ctx, PlanNotice("No Such Category"));
  } else if (c->IsDeleted()) {
    ShowNotice(ctx, PlanNotice(number + " Is Deleted"));
  } else if (c->IsPlaceholder()) {
    ShowNotice(ctx, PlanNotice(number + " Is a Placeholder"));
  } else if (!IsBillableChargeSummary(c->SummaryNumber())) {
    ShowNotice(ctx, PlanNotice(number + " Is Not a Charge: Only Charges Go on a Plan"));
  } else if (std::any_of(mine.begin(), mine.end(),
                         [n](const PlanRecord& p) { return p.TRANSCAT == n; })) {
    ShowNotice(ctx, PlanNotice(number + " Is on the Plan: Change Its Quantity"));
  } else {
    // The field takes four characters, so the number is at most 9999 and fits 16 bits.
    return static_cast<int16_t>(n);
  }
  return std::nullopt;
}

}  // namespace

void EditPlans(Context& ctx, const CustomerRecord& customer) {
  const std::string plansName = ctx.settings.DataFile(kPlansFileName);
  Categories cats{TransCatFile(ctx.fs, ctx.settings.DataFile(kTransCatFileName))};
  // Counted once on entry; later passes of the loop reuse this count.
  if (CountResult count = cats.file.Count(); count.ok()) cats.count = count.count;
  for (;;) {
    // Read again on every pass, so the list shows what the file holds, also after a write that
    // failed.
    PlansRead read = ReadPlans(ctx.fs, plansName);
    if (!read.ok()) {
      ShowMessage(ctx, {read.error, "The plans cannot be changed."});
      return;
    }
    std::vector<PlanRecord> mine = PlansOf(read.plans, customer.TID);
    DrawPlans(ctx, customer, cats, mine);
    UseHeading(ctx);
    ctx.con.PrintAt(kPlansActionRow, kPlansCol, kPlansActions);
    ctx.con.ShowCursor(true);
    // An Escape given to a question in the pass before may still be set; cleared here, the flag
    // tested below speaks for this answer alone.
    ctx.escape = false;
    const std::string a = ToUpper(EditTextAtCursor(ctx, 1, ""));
    if (ctx.escape) return;
    // Changes are made to a copy whose lines match those of mine by index, so a branch can give up
    // with continue and leave nothing to undo.
    std::vector<PlanRecord> next = mine;
    if (a == "A") {
      // Lines beyond this limit would be neither listed by DrawPlans nor accepted by AskLine.
      if (mine.size() >= static_cast<size_t>(kPlansShown)) {
        ShowNotice(
            ctx, PlanNotice("A Plan Holds At Most " + std::to_string(kPlansShown) + " Categories"));
        continue;
      }
      std::optional<int16_t> n = AskCategory(ctx, cats, mine);
      if (!n) continue;
      std::optional<double> q = AskQuantity(ctx, 1);
      if (!q) continue;
      next.push_back({customer.TID, *n, *q});
    } else if (a == "C") {
      const int line = AskLine(ctx, "Line to Change: ", mine.size());
      if (line == 0) continue;
      PlanRecord& p = next[static_cast<size_t>(line - 1)];
      std::optional<double> q = AskQuantity(ctx, p.QUANTITY);
      // An unchanged quantity skips the write.
      if (!q || *q == p.QUANTITY) continue;
      p.QUANTITY = *q;
    } else if (a == "R") {
      const int line = AskLine(ctx, "Line to Remove: ", mine.size());
      if (line == 0) continue;
      const PlanRecord& p = mine[static_cast<size_t>(line - 1)];
      const std::string prompt = "Remove " + TrimBlanks(FormatMask(p.TRANSCAT, "####")) + " " +
                                 CategoryTitle(cats, p.TRANSCAT) + " (Y or N): ";
      AskAt(ctx, prompt);
      const std::string yes = EditTextAtCursor(ctx, 1, "N");
      if (ctx.escape || (yes != "Y" && yes != "y")) {
        // Escape here only declines the removal, as any answer but Y does.
        ctx.escape = false;
        continue;
      }
      next.erase(next.begin() + (line - 1));
    } else {
      continue;
    }
    // The file is written from all the plans just read, with this customer's list replaced by
    // next. If that fails, the message is shown and the next pass reads the file again, so the
    // change has to be entered anew.
    WriteResult w = WritePlans(ctx.fs, plansName, WithPlansOf(read.plans, customer.TID, next));
    if (!w.ok()) ShowMessage(ctx, {SaveFailureText(w)});
  }
}

}  // namespace relk
