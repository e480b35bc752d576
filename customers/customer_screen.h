// The customer screen of RELKCUS3: a centred block box with the 13 lines of
// a customer, each field right after its label, and below it, read-only,
// the account figures with the captions of the master listing. Add, change,
// delete and the look-up share it.
#pragma once

#include <string>
#include <string_view>

#include "common/context.h"
#include "common/customer_file.h"

namespace relk {

// One line of the screen: its label, and the field that follows the label.
struct CustomerLine {
  std::string label;
  int row;
  int width;
  int col() const;
};

// The box is sized from the widest line, "12. Reference: " and its 30
// cells, as RELKTCM3's editor is sized from its title line.
inline constexpr std::string_view kWidestLabel = "12. Reference: ";
inline constexpr int kCustomerBoxWidth = static_cast<int>(kWidestLabel.size()) + 34;  // 49
inline constexpr int kCustomerBoxLeft = 16;  // CentreColumn of a 49-character text
inline constexpr int kLineCount = 13;
inline constexpr int kStatusRow = 4;
inline constexpr int kPromptRow = 19;
inline constexpr std::string_view kRateMask = "#.#####";
inline constexpr std::string_view kMoneyMask = "#####.##";

// A late charge rate (a monthly fraction) as a percentage: up to three
// decimals, no trailing zeros and no point after a whole number (.15 is
// "15", .125 "12.5", .01234 "1.234").
std::string RatePercentText(double rate);

// Line n, 1 to 13. The ID line's label names the account holders.
CustomerLine LineOf(const Context& ctx, int n);

// Clears the screen and draws the box, the title on row 2, the 13 labels
// and the captions of the account figures.
void DrawCustomerScreen(Context& ctx, std::string_view title);
// The stored value of line n as the screen shows it.
std::string LineText(const CustomerRecord& r, int n);
// Shows line n of the record in its field.
void ShowLine(Context& ctx, const CustomerRecord& r, int n);
// Shows every line and the account figures.
void ShowCustomer(Context& ctx, const CustomerRecord& r);
// A centred status line on row 4, inside the box.
void ShowStatus(Context& ctx, std::string_view text);
// Blanks the prompt row inside and beside the box and prints the prompt at
// the box's left column, cursor after it.
void ShowPrompt(Context& ctx, std::string_view prompt);

// The change screen's key for the plans, and its hint on the prompt row
// right of the line prompt's field (the cursor goes back where it stood).
inline constexpr std::string_view kPlansKeyHint = "P = PLANS";
inline constexpr int kPlansKeyHintCol = 50;
void ShowPlansKeyHint(Context& ctx);

// The plans screen: the categories the customer is billed automatically at
// each billing, with their quantities (PLANS.DAT). "A" adds a category
// number and a quantity, "C" changes a quantity, "R" removes one; each is
// saved at once, PLANS.DAT rewritten whole. Escape leaves. A PLANS.DAT that
// cannot be read or is damaged is not written: a message says so.
inline constexpr int kPlansShown = 12;  // the most a customer's plan holds
void EditPlans(Context& ctx, const CustomerRecord& customer);

}  // namespace relk
