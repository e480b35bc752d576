#include "receivables/billing_screen.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/codec.h"
#include "common/editor.h"
#include "common/marked_field.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "receivables/accounting.h"
#include "receivables/billing.h"
#include "receivables/billing_history.h"
#include "receivables/close_year_screen.h"
#include "receivables/posting.h"
#include "receivables/posting_log.h"
#include "receivables/screen_support.h"
#include "receivables/statement_print.h"
#include "receivables/statements.h"

namespace relk {
namespace {

constexpr int kInfoRow = 4;
constexpr int kDateRow = 6;
constexpr int kNameRow = 8;
constexpr int kPrintRow = 10;
constexpr int kCol = 5;
constexpr int kListTop = 15;
constexpr int kListBottom = 22;
constexpr int kBillRow = 24;
constexpr std::string_view kMoneyMask = "########.##";
constexpr std::string_view kCountMask = "###########";
constexpr int kLabelWidth = 24;

void DrawBillingScreen(Context& ctx, std::string_view info) {
  StartTitledScreen(ctx, "BILLING AND STATEMENTS");
  if (!info.empty()) PrintCentred(ctx, kInfoRow, info);
}

// A label in the heading colour and its value in the text colour.
void ShowLine(Context& ctx, int row, std::string_view label, std::string_view value) {
  ShowLabelled(ctx, row, kCol, label, value);
}

// "Billing Date: ": a real calendar date later than the last billing; one
// less than 20 days after it only when the operator answers "Y". A refusal
// is a row-1 notice, and the screen is drawn again before the date is
// asked again. The stored date (YYMMDD), nullopt after Escape.
std::optional<std::string> AskBillingDate(Context& ctx, const BillingHistory& history) {
  const char format = ctx.settings.dateFormat;
  const std::string prompt = "Billing Date: ";
  const int field = kCol + static_cast<int>(prompt.size());
  std::string shown = TodayText(ctx.clock.Today(), format);
  for (bool redraw = false;; redraw = true) {
    if (redraw) DrawBillingScreen(ctx, "");
    UseHeading(ctx);
    ctx.con.PrintAt(kDateRow, kCol, prompt);
    std::string typed = TrimBlanks(EditMarked(ctx, kDateRow, field, 8, shown));
    if (ctx.escape) return std::nullopt;
    std::optional<std::string> date = StoredDate(typed, format);
    if (!date) {
      Refuse(ctx, "Not a Valid Date");
      continue;
    }
    shown = DateText(*date, format);
    ShowField(ctx, kDateRow, field, 8, shown);
    const BillingDateCheck check = CheckBillingDate(history, *date);
    if (check.check == DateCheck::kNotLater) {
      // The notice row holds the date of the last billing with the reason.
      Refuse(ctx, "Must Be Later Than the Last Billing (" + DateText(check.lastDate, format) + ")");
      continue;
    }
    if (check.check == DateCheck::kSoon) {
      std::optional<bool> again =
          AskYesNo(ctx, kDateRow + 1, kCol, BillAgainQuestion(check, format), "N");
      UseHeading(ctx);
      ctx.con.PrintAt(kDateRow + 1, kCol, std::string(80 - kCol, ' '));
      if (!again) return std::nullopt;
      if (!*again) continue;
    }
    return date;
  }
}

// "Name for the Billing Register and Summary: ": cleaned as the picker
// cleans; a name whose billing files exist is refused (a row-1 notice, the
// screen drawn again) and asked again.
std::optional<std::string> AskBillingName(Context& ctx, std::string_view info) {
  const std::string prompt = "Name for the Billing Register and Summary: ";
  const int field = kCol + static_cast<int>(prompt.size());
  for (bool redraw = false;; redraw = true) {
    if (redraw) DrawBillingScreen(ctx, info);
    UseHeading(ctx);
    ctx.con.PrintAt(kNameRow, kCol, prompt);
    std::string typed = EnterText(ctx, kNameRow, field, 8);
    if (ctx.escape) return std::nullopt;
    BillingName name = CheckBillingName(ctx.fs, ctx.settings.dataPrefix, typed);
    if (name.check == NameCheck::kEmpty) continue;
    ShowField(ctx, kNameRow, field, 8, name.name);
    if (name.check != NameCheck::kOk) {
      std::string problem = NameProblem(name);
      // A long data path leaves the notice row too short for the full name.
      if (name.check == NameCheck::kExists && problem.size() > 56) {
        name.existing = BareFileName(name.existing);
        problem = NameProblem(name);
      }
      Refuse(ctx, problem);
      continue;
    }
    return name.name;
  }
}

// The lines of the plan's lists: the automatic charges, the automatic
// categories not charged, the late charges, what the log names that is no
// longer in its file, and what it holds for customers no longer there.
std::vector<std::string> PlanLines(const BillingPlan& plan, const std::string& title) {
  std::vector<std::string> lines;
  auto amount = [](double v) { return FigureText(v, kMoneyMask); };
  lines.push_back("Automatic Charges: " + std::to_string(plan.autoCharges.size()));
  for (const AutoCharge& a : plan.autoCharges)
    lines.push_back("  " + FormatMask(a.category, "####") + " " + PadTo(a.title, 24) + " " +
                    PadTo(TrimRight(a.tid), 12) + " " + PadTo(a.customerName, 20) + " " +
                    amount(a.total + a.salesTax));
  if (!plan.skipped.empty()) {
    lines.push_back("Automatic Categories Not Charged: " + std::to_string(plan.skipped.size()));
    for (const AutoSkip& s : plan.skipped)
      lines.push_back("  " + FormatMask(s.category, "####") + " " + PadTo(s.title, 24) + " " +
                      PadTo(s.billTo, 12) + " " + SkipReasonText(s.reason));
  }
  if (plan.firstOfMonth) {
    lines.push_back("Late Charges: " + std::to_string(plan.lateCharges.size()));
    for (const LateCharge& l : plan.lateCharges)
      lines.push_back("       " + PadTo(TrimRight(l.tid), 12) + " " + PadTo(l.customerName, 20) +
                      " Past Due " + amount(l.due) + " " + amount(l.total));
  } else {
    lines.push_back("Late Charges: None (Not the First Billing of the Month)");
  }
  if (!plan.unmarked.empty()) {
    lines.push_back("Posted, No Longer in Their File (Billed, Not Marked): " +
                    std::to_string(plan.unmarked.size()));
    for (const std::string& u : plan.unmarked) lines.push_back("  " + u);
  }
  if (!plan.noCustomer.empty()) {
    lines.push_back("Posted for a " + title + " No Longer There (On No Statement): " +
                    std::to_string(plan.noCustomer.size()));
    for (const std::string& u : plan.noCustomer) lines.push_back("  " + u);
  }
  return lines;
}

// The plan: the customers and totals, then the lists a screen at a time.
// false after Escape at a pause.
bool ShowPlan(Context& ctx, const BillingPlan& plan, std::string_view info) {
  DrawBillingScreen(ctx, info);
  const std::string title = ctx.settings.idTitleCapitalised;
  const std::string numbers = plan.customers == 0 ? std::string("None")
                                                  : std::to_string(plan.firstStatement) + " to " +
                                                        std::to_string(plan.lastStatement);
  struct Figure {
    int row;
    std::string label;
    std::string text;
  };
  std::vector<Figure> figures = {
      {6, title + "s to Bill:", FigureText(plan.customers, kCountMask)},
      {8, "Previous Balances:", FigureText(plan.totals.previous, kMoneyMask)},
      {9, "Payments:", FigureText(plan.totals.payments, kMoneyMask)},
      {10, "Charges:", FigureText(plan.totals.charges, kMoneyMask)},
      {11, "Billed:", FigureText(plan.totals.billed, kMoneyMask)},
      {12, "Transactions to Post:", FigureText(plan.toPost, kCountMask)},
  };
  if (plan.leftUnposted > 0)
    figures.push_back({13, "Left Unposted:", FigureText(plan.leftUnposted, kCountMask)});
  // The figures right-aligned in one column as wide as the widest of them
  // (at least the masks' 11).
  size_t width = kCountMask.size();
  for (const Figure& f : figures) width = std::max(width, f.text.size());
  for (const Figure& f : figures)
    ShowLine(ctx, f.row, PadTo(f.label, kLabelWidth), RightAligned(f.text, width));
  ShowLine(ctx, 7, PadTo("Statement Numbers:", kLabelWidth), "  " + numbers);
  // Beside the figure the reason would run past column 80: under it.
  if (plan.leftUnposted > 0)
    ctx.con.PrintAt(14, kCol + kLabelWidth, "(refused or questioned: see Post Transactions)");
  PagedList list(kListTop, kListBottom);
  for (const std::string& line : PlanLines(plan, ctx.settings.idTitleCapitalised)) {
    const std::optional<int> row = list.NextRow(ctx);
    if (!row) return false;
    if (line.rfind("  ", 0) == 0)
      UseText(ctx);
    else
      UseHeading(ctx);
    ctx.con.PrintAt(*row, 1, line.substr(0, 80));
  }
  return true;
}

// The period file's questioned transactions, each with its reasons and
// "Post This Transaction (Y or N): " (Enter = N), as the posting screen
// asks them. The record numbers answered "Y"; nullopt after Escape.
std::optional<std::vector<int>> AskQuestioned(Context& ctx, const BillingPlan& plan,
                                              std::string_view info) {
  std::vector<int> yes;
  for (const PlanItem& item : plan.posting.items) {
    if (item.refusal != Refusal::kNone || item.questions.empty()) continue;
    DrawBillingScreen(ctx, info);
    UseHeading(ctx);
    ctx.con.PrintAt(6, kCol, "Please Check This Transaction:");
    UseText(ctx);
    const TransactionRecord& t = item.t;
    ctx.con.PrintAt(8, kCol,
                    FormatMask(item.record, "#####") + "  " + PadTo(TrimRight(t.TID), 12) + "  " +
                        PadTo(DateText(t.TDATE, ctx.settings.dateFormat), 8) + "  " +
                        PadTo(TrimRight(t.DESCR), 24) + " " +
                        FigureText(t.TOTAL + t.SALESTAX, kMoneyMask));
    int row = 10;
    for (Question q : item.questions) {
      std::string text = QuestionText(q);
      if (q == Question::kDuplicateInFile)
        text += " (Record " + std::to_string(item.duplicateOf) + ")";
      else if (q == Question::kDuplicateInLog)
        text += " (" + item.duplicateLogFile + " #" + std::to_string(item.duplicateLogRecord) + ")";
      ctx.con.PrintAt(row++, kCol, text);
    }
    std::optional<bool> post =
        AskYesNo(ctx, row + 1, kCol, "Post This Transaction (Y or N): ", "N");
    if (!post) return std::nullopt;
    if (*post) yes.push_back(item.record);
  }
  return yes;
}

}  // namespace

std::string TodayStored(const Context& ctx) {
  const char format = ctx.settings.dateFormat;
  // Today's date goes through its display text, so both calls must use the same format. The result
  // is empty if that text does not convert.
  return StoredDate(TodayText(ctx.clock.Today(), format), format).value_or("");
}

void BillAndPrintStatements(Context& ctx) {
  const std::string& prefix = ctx.settings.dataPrefix;
  HistoryRead history = ReadBillingHistory(ctx.fs, prefix);
  if (!history.ok) {
    Tell(ctx, history.error);
    return;
  }
  DrawBillingScreen(ctx, "");
  std::optional<std::string> date = AskBillingDate(ctx, history.history);
  if (!date || !GoOnWithYearOpen(ctx, history.history, *date, kDateRow + 1, kCol)) return;
  std::optional<PickResult> file = PickExistingTransactionFile(ctx);
  if (!file) return;
  const char format = ctx.settings.dateFormat;
  const std::string info =
      "Billing of " + DateText(*date, format) + "   Period File " + BareFileName(file->fullName);
  DrawBillingScreen(ctx, info);
  std::optional<std::string> name = AskBillingName(ctx, info);
  if (!name) return;
  std::optional<bool> print = AskYesNo(ctx, kPrintRow, kCol, "Print Statements (Y or N): ", "Y");
  if (!print) return;

  BillingRequest request{
      .date = *date, .periodFile = file->fullName, .name = *name, .today = TodayStored(ctx)};
  BillingPlanResult planned = PlanBilling(ctx.fs, prefix, request);
  if (!planned) {
    Tell(ctx, planned.error);
    return;
  }
  // Questioned transactions of the period file are posted in the billing
  // only when answered "Y"; the plan is worked out again with the answers.
  std::optional<std::vector<int>> answered = AskQuestioned(ctx, planned.plan, *name + "   " + info);
  if (!answered) return;
  if (!answered->empty()) {
    request.postAlso = *answered;
    planned = PlanBilling(ctx.fs, prefix, request);
    if (!planned) {
      Tell(ctx, planned.error);
      return;
    }
  }
  const BillingPlan& plan = planned.plan;
  if (!ShowPlan(ctx, plan, *name + "   " + info)) return;
  std::optional<bool> bill = AskYesNo(
      ctx, kBillRow, kCol, "Bill These " + ctx.settings.idTitleCapitalised + "s (Y or N): ", "N");
  if (!bill || !*bill) return;

  BillingResult r = RunBilling(ctx.fs, std::move(planned.plan));
  if (r.pending) EndAfterUnfinishedChange(ctx, r.error);
  if (!r) {
    Tell(ctx, r.error);
    return;
  }
  // The last statement number in RELK.SYS changed.
  LoadSystemFile(ctx);
  const std::string stm = BareFileName(StatementFileName(prefix, *name));
  if (*print && PrintsStatements(plan.system) && !r.error.empty()) {
    Tell(ctx, "Billing Done; Reprint the Statements from " + stm);
    return;
  }
  if (*print && PrintsStatements(plan.system) && !r.statementBytes.empty()) {
    if (!PrintStreamBytes(ctx, r.statementBytes, "PRINTING STATEMENTS",
                          "The Printer Did Not Take the Statements")) {
      Tell(ctx, "Billing Done; Reprint the Statements from " + stm);
      return;
    }
  }
  Tell(ctx, *name + " Billed: " + std::to_string(r.statements) + " Statements in " + stm);
}

}  // namespace relk
