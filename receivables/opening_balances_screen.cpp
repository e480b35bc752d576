/*
 * Collects opening balances customer by customer and saves them together. OpeningBalances loops
 * over asking for an ID, checking the customer and taking the amounts through AskAmounts; accepted
 * entries stay in two parallel vectors, in memory only, until SaveAll asks the save question.
 * SaveAndListOpeningBalances then commits them and prints the control list, and the CSV import
 * ends in that same function. Escape shows up as ctx.escape or as an empty optional, so each step
 * tests it before using an answer.
 */
#include "receivables/opening_balances_screen.h"

#include <string>
#include <vector>

#include "common/codec.h"
#include "common/editor.h"
#include "common/marked_field.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "receivables/accounting.h"
#include "receivables/billing_history.h"
#include "receivables/billing_screen.h"
#include "receivables/opening_balances.h"
#include "receivables/opening_balances_import.h"
#include "receivables/opening_balances_import_screen.h"
#include "receivables/screen_support.h"

namespace relk {
namespace {

constexpr int kInfoRow = 4;
constexpr int kIdRow = 6;
constexpr int kCol = 5;
constexpr int kNameCol = 40;
constexpr int kPromptRow = 17;
constexpr int kFieldCol = 27;  // every field in one column
constexpr std::string_view kMoneyMask = "######.##";

struct Field {
  int row;
  std::string_view label;
};
constexpr Field kPastDue{8, "Past Due: "};
constexpr Field kBalance{9, "Balance: "};
constexpr Field kYtd{10, "Year to Date: "};
constexpr Field kLastPaid{11, "Last Payment: "};
constexpr Field kCheck{12, "Last Check Number: "};
constexpr Field kPaidOn{13, "Last Payment Date: "};
// The order here is the order in which AskAmounts asks. Its count of taken fields and the cases of
// its lambda shown index this array, so a new or moved field must be changed in all of them.
constexpr Field kFields[] = {kPastDue, kBalance, kYtd, kLastPaid, kCheck, kPaidOn};

void ShowValue(Context& ctx, const Field& f, int width, std::string_view text) {
  UseHeading(ctx);
  ShowField(ctx, f.row, kFieldCol, width, text);
}

void DrawScreen(Context& ctx, const std::vector<OpeningBalance>& entries) {
  StartTitledScreen(ctx, "OPENING BALANCES");
  double total = 0;
  // Rounding after each addition keeps binary fractions from building up in the control total.
  for (const OpeningBalance& b : entries) total = RoundToCents(total + OpeningOwed(b));
  PrintCentred(ctx, kInfoRow,
               std::to_string(entries.size()) +
                   " Entered   Control Total: " + TrimBlanks(FormatMask(total, "########.##")));
  for (const Field& f : kFields) ctx.con.PrintAt(f.row, kCol, f.label);
  UseText(ctx);
  ctx.con.PrintAt(15, kCol, "Balance may be negative (a credit balance): type - before it.");
  // Shown only while nothing is entered, because OpeningBalances offers the CSV file only then.
  if (entries.empty()) ctx.con.PrintAt(16, kCol, "ENTER with no ID: read them from a CSV file.");
}

// An amount that may carry a sign: "-", digits, one point and at most two
// decimals; nullopt for anything else.
std::optional<double> SignedAmount(std::string_view text) {
  return OpeningAmount(text, 7);
}

// The customer whose amounts are being entered, on the ID line.
void ShowCustomerLine(Context& ctx, const CustomerRecord& c) {
  UseHeading(ctx);
  ctx.con.PrintAt(kIdRow, kCol, IdPrompt(ctx));
  ShowField(ctx, kIdRow, kCol + static_cast<int>(IdPrompt(ctx).size()), 12, TrimRight(c.TID));
  UseText(ctx);
  ctx.con.PrintAt(kIdRow, kNameCol, PadTo(TrimRight(c.NAME), 30));
  UseHeading(ctx);
}

// The amounts of one customer; false after Escape. A refused answer is a
// row-1 notice; the screen is then drawn again with the customer and the
// answers taken so far, and the field asked again.
bool AskAmounts(Context& ctx, const std::vector<OpeningBalance>& entries,
                const CustomerRecord& customer, OpeningBalance& b) {
  int taken = 0;  // fields answered, in the order of kFields
  // Gives the width and text of field i from b, so a redraw shows the values as they were
  // accepted, not as they were typed.
  auto shown = [&](int i) -> std::pair<int, std::string> {
    switch (i) {
      case 0:
        return {11, FormatMask(b.pastDue, kMoneyMask)};
      case 1:
        return {11, FormatMask(b.balance, kMoneyMask)};
      case 2:
        return {11, FormatMask(b.ytd, kMoneyMask)};
      case 3:
        return {11, FormatMask(b.lastAmount, kMoneyMask)};
      case 4:
        return {7, b.lastCheckNo};
      default:
        return {8, b.lastDate};
    }
  };
  auto refuse = [&](std::string_view text) {
    Refuse(ctx, text);
    DrawScreen(ctx, entries);
    ShowCustomerLine(ctx, customer);
    // Only answered fields are put back. A refused balance finds taken at 1, so just the past due
    // amount returns; a refused date finds 5, so all the fields above it do.
    for (int i = 0; i < taken; ++i) {
      auto [width, text] = shown(i);
      ShowValue(ctx, kFields[i], width, text);
    }
  };
  auto decimal = [&](const Field& f, double& value) {
    NumberResult r = EditDecimal(ctx, f.row, kFieldCol, 11, value, kMoneyMask);
    // Escape is tested before the value is stored, so b keeps its earlier amount.
    if (ctx.escape) return false;
    value = r.value;
    ShowValue(ctx, f, 11, FormatMask(value, kMoneyMask));
    ++taken;
    return true;
  };
  if (!decimal(kPastDue, b.pastDue)) return false;
  // The balance is edited as text because it may carry a minus sign, and is parsed afterwards.
  // After a refusal the field starts again from b.balance, which the refused text has not touched.
  for (;;) {
    std::string t = EditMarked(ctx, kBalance.row, kFieldCol, 11, NumberDigits(b.balance));
    if (ctx.escape) return false;
    std::optional<double> v = SignedAmount(t);
    if (!v) {
      refuse("Not an Amount");
      continue;
    }
    b.balance = *v;
    ShowValue(ctx, kBalance, 11, FormatMask(b.balance, kMoneyMask));
    ++taken;
    break;
  }
  if (!decimal(kYtd, b.ytd) || !decimal(kLastPaid, b.lastAmount)) return false;
  for (;;) {
    std::string t = EditMarked(ctx, kCheck.row, kFieldCol, 7, b.lastCheckNo);
    if (ctx.escape) return false;
    // An empty answer passes, as it holds no character that is not a digit. The number stays text,
    // so 0012 keeps its zeros.
    if (t.find_first_not_of("0123456789") != std::string::npos) {
      refuse("A Check Number Is Digits Only");
      continue;
    }
    b.lastCheckNo = t;
    ShowValue(ctx, kCheck, 7, t);
    ++taken;
    break;
  }
  const char format = ctx.settings.dateFormat;
  for (;;) {
    std::string t = TrimBlanks(EditMarked(ctx, kPaidOn.row, kFieldCol, 8, b.lastDate));
    if (ctx.escape) return false;
    // The date may be left blank; only a date that was typed has to be valid.
    if (t.empty()) {
      b.lastDate.clear();
      break;
    }
    std::optional<std::string> stored = StoredDate(t, format);
    if (!stored) {
      refuse("Not a Valid Date");
      continue;
    }
    // The typed date goes to the stored form and back, so b.lastDate and the screen hold it as
    // DateText writes it in the operator's format.
    b.lastDate = DateText(*stored, format);
    ShowValue(ctx, kPaidOn, 8, b.lastDate);
    break;
  }
  return true;
}

// Blanks are removed on both sides, so a padded ID from a customer record matches the same ID
// without padding. This test is needed because unsaved entries are not yet in the customer records
// that CheckOpeningBalance looks at.
bool Entered(const std::vector<OpeningBalance>& entries, const std::string& id) {
  for (const OpeningBalance& b : entries)
    if (RemoveBlanks(b.tid) == RemoveBlanks(id)) return true;
  return false;
}

// How the save question was left: saved or dropped, or back to the IDs
// to enter more.
enum class SaveEnd { kDone, kMore };

// The entries gathered so far, saved in one commit and listed on the
// printer stream.
SaveEnd SaveAll(Context& ctx, const std::vector<OpeningBalance>& entries,
                const std::vector<std::string>& names) {
  // N or Escape with entries typed asks before they are dropped; "N" (the
  // default) there goes back to the IDs, the entries kept, to enter more;
  // Escape comes back to the save question.
  for (;;) {
    DrawScreen(ctx, entries);
    std::optional<bool> save =
        AskYesNo(ctx, kPromptRow, kCol, "Save These Opening Balances (Y or N): ", "N");
    if (save && *save) break;
    const size_t n = entries.size();
    std::optional<bool> discard = AskYesNo(
        ctx, kPromptRow, kCol,
        "Discard " + std::to_string(n) + " Opening Balance" + (n == 1 ? "" : "s") + " (Y or N): ",
        "N");
    // No answer means Escape at the discard question: the loop draws the screen again and returns
    // to the save question with the entries intact.
    if (!discard) continue;
    return *discard ? SaveEnd::kDone : SaveEnd::kMore;
  }
  SaveAndListOpeningBalances(ctx, entries, names);
  return SaveEnd::kDone;
}

}  // namespace

// The list is made from the same entries after the commit has succeeded, so trouble with the
// printer cannot undo or change what was saved.
void SaveAndListOpeningBalances(Context& ctx, const std::vector<OpeningBalance>& entries,
                                const std::vector<std::string>& names) {
  OpeningResult r = SaveOpeningBalances(ctx.fs, ctx.settings.dataPrefix, entries, TodayStored(ctx));
  // A pending change is handled before the ordinary failure, which only shows its message and
  // returns to the caller.
  if (r.pending) EndAfterUnfinishedChange(ctx, r.error);
  if (!r) {
    Tell(ctx, r.error);
    return;
  }
  std::vector<std::string> list = OpeningControlList(
      entries, names, ctx.settings.companyName,
      TodayText(ctx.clock.Today(), ctx.settings.dateFormat), ctx.settings.idTitle);
  if (PrintLines(ctx, list, "PRINTING OPENING BALANCES CONTROL LIST") == Printed::kAbandoned)
    Tell(ctx, "Opening Balances Saved; the Control List Was Not Printed");
}

void OpeningBalances(Context& ctx) {
  std::vector<OpeningBalance> entries;
  std::vector<std::string> names;
  for (;;) {
    DrawScreen(ctx, entries);
    std::optional<FoundCustomer> c = AskCustomer(ctx, kIdRow, kCol, "", kPromptRow, kCol);
    // AskCustomer gives no customer for Enter without an ID and for Escape alike; ctx.escape tells
    // them apart. Only Enter with nothing entered leads to the CSV question, and the option ends
    // after it whatever the answer.
    if (!c && entries.empty() && !ctx.escape) {
      std::optional<bool> file =
          AskYesNo(ctx, kPromptRow, kCol, "Read Them from a CSV File (Y or N): ", "N");
      if (file && *file) ImportOpeningBalances(ctx);
      return;
    }
    // No ID (Enter or Escape): the save question, when there is anything
    // to save.
    if (!c) {
      // SaveAll is reached only with at least one entry. When it returns kMore, the loop asks for
      // the next ID and the entries are kept.
      if (entries.empty() || SaveAll(ctx, entries, names) == SaveEnd::kDone) return;
      continue;
    }
    ShowCustomerLine(ctx, c->customer);
    if (Entered(entries, c->customer.TID)) {
      Refuse(ctx, "This " + ctx.settings.idTitleCapitalised + " Is Entered Already");
      continue;
    }
    OpeningBalance b;
    b.tid = c->customer.TID;
    // First check, with only the ID filled in, so that a customer who already has amounts is
    // turned away before anything is typed. Other results are left to the second check, made once
    // the amounts are known.
    if (CheckOpeningBalance(c->customer, b) == OpeningCheck::kHasAmounts) {
      Refuse(ctx, "This " + ctx.settings.idTitleCapitalised + " Has Amounts Already");
      continue;
    }
    // Escape among the amounts drops this customer only; the entries taken earlier remain.
    if (!AskAmounts(ctx, entries, c->customer, b)) continue;
    OpeningCheck check = CheckOpeningBalance(c->customer, b);
    if (check != OpeningCheck::kOk) {
      Refuse(ctx, OpeningCheckText(check));
      continue;
    }
    std::optional<bool> take =
        AskYesNo(ctx, kPromptRow, kCol, "Take These Amounts (Y or N): ", "Y");
    if (!take) continue;
    if (*take) {
      // Both vectors grow together, so names[i] belongs to entries[i] when the control list is
      // made.
      entries.push_back(b);
      names.push_back(TrimRight(c->customer.NAME));
    }
  }
}

}  // namespace relk
