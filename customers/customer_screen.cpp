#include "customers/customer_screen.h"

#include <cstdio>

#include "common/codec.h"
#include "common/editor.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "customers/customer_order.h"

namespace relk {
namespace {

constexpr int kLabelCol = kCustomerBoxLeft + 2;
constexpr int kBoxTop = 3;
constexpr int kBoxBottom = 18;
static_assert(kCustomerBoxLeft == 40 - kCustomerBoxWidth / 2);

struct LineLayout {
  std::string_view label;  // after the number; the ID line's is built
  int width;
};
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
constexpr int kRateHintCol = kCustomerBoxLeft + kCustomerBoxWidth + 1;

void Rule(Context& ctx, int row, std::string_view heading) {
  UseBox(ctx);
  const int c = CentreColumn(heading);
  ctx.con.PrintAt(row, 3, std::string(static_cast<size_t>(c - 4), '-'));
  ctx.con.PrintAt(row, c + static_cast<int>(heading.size()) + 1,
                  std::string(static_cast<size_t>(77 - c - static_cast<int>(heading.size())), '-'));
  UseHeading(ctx);
  ctx.con.PrintAt(row, c, heading);
}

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
  return v != 0 ? FormatMask(v, "########") : std::string(8, ' ');
}

}  // namespace

std::string RatePercentText(double rate) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", rate * 100);
  std::string s = text;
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
  ctx.con.PrintAt(kStatusRow, kCustomerBoxLeft + 1,
                  std::string(static_cast<size_t>(kCustomerBoxWidth - 2), ' '));
  PrintCentred(ctx, kStatusRow, text);
}

void ShowPrompt(Context& ctx, std::string_view prompt) {
  UseHeading(ctx);
  ctx.con.PrintAt(kPromptRow, 1, std::string(80, ' '));
  ctx.con.PrintAt(kPromptRow, kCustomerBoxLeft, prompt);
  ctx.con.ShowCursor(true);
}

}  // namespace relk
