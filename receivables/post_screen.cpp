#include "receivables/post_screen.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>

#include "common/codec.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "receivables/accounting.h"
#include "receivables/billing_history.h"
#include "receivables/billing_screen.h"
#include "receivables/close_year_screen.h"
#include "receivables/kept_journal.h"
#include "receivables/posting.h"
#include "receivables/posting_log.h"
#include "receivables/screen_support.h"

namespace relk {
namespace {

constexpr int kInfoRow = 4;
constexpr int kValueCol = 27;
constexpr int kListTop = 12;
constexpr int kListBottom = 21;
constexpr int kCol = 5;
constexpr int kYearRow = 22;
constexpr int kJournalRow = 23;
constexpr int kPostRow = 24;
constexpr std::string_view kMoneyMask = "#######.##";
constexpr std::string_view kCountMask = "##########";

void DrawPostScreen(Context& ctx, const std::string& name) {
  StartTitledScreen(ctx, "POST TRANSACTIONS");
  PrintCentred(ctx, kInfoRow, name);
}

// One transaction as the lists show it: record, ID, date, description,
// amount.
std::string ItemText(const Context& ctx, const PlanItem& item) {
  const TransactionRecord& t = item.t;
  return FormatMask(item.record, "#####") + "  " + PadTo(TrimRight(t.TID), 12) + "  " +
         PadTo(DateText(t.TDATE, ctx.settings.dateFormat), 8) + "  " +
         PadTo(TrimRight(t.DESCR), 24) + " " + FigureText(t.TOTAL + t.SALESTAX, kMoneyMask);
}

// A line of the screen from column kCol, cut at column 80.
std::string FitLine(std::string text) {
  constexpr size_t room = 81 - kCol;
  if (text.size() > room) text.resize(room);
  return text;
}

// The duplicate questions also name the other copy, so that the operator can look it up: " (Record
// 4)" for one in this file, " (MARCH.TRN #17)" for one in the posting log.
std::string QuestionDetail(const PlanItem& item, Question q) {
  std::string text = QuestionText(q);
  if (q == Question::kDuplicateInFile)
    text += " (Record " + std::to_string(item.duplicateOf) + ")";
  else if (q == Question::kDuplicateInLog)
    text += " (" + item.duplicateLogFile + " #" + std::to_string(item.duplicateLogRecord) + ")";
  return text;
}

// The question of a questioned item on row, from column kCol; a question
// too wide for the row from column 1, and one too wide for that too over
// two rows ("Same Check Number as ... ." above "Post This ..."). The answer
// ("Y" or "N", Enter = N); nullopt after Escape.
std::optional<bool> AskToPost(Context& ctx, int row, const PlanItem& item) {
  const std::string prompt = QuestionPrompt(item, ctx.settings.dateFormat);
  constexpr size_t kWidth = 80;
  if (kCol - 1 + prompt.size() + 1 <= kWidth) return AskYesNo(ctx, row, kCol, prompt, "N");
  if (prompt.size() + 1 <= kWidth) return AskYesNo(ctx, row, 1, prompt, "N");
  const size_t cut = prompt.find(". ") + 2;
  UseHeading(ctx);
  ctx.con.PrintAt(row, kCol, FitLine(prompt.substr(0, cut - 1)));
  return AskYesNo(ctx, row + 1, kCol, prompt.substr(cut), "N");
}

// Each questioned transaction with its reasons and its question; false
// after Escape.
bool AskQuestions(Context& ctx, PostingPlan& plan, const std::string& name) {
  for (PlanItem& item : plan.items) {
    if (item.refusal != Refusal::kNone || item.questions.empty()) continue;
    DrawPostScreen(ctx, name);
    ctx.con.PrintAt(6, kCol, "Please Check This Transaction:");
    UseText(ctx);
    ctx.con.PrintAt(8, kCol, FitLine(ItemText(ctx, item)));
    int row = 10;
    for (Question q : item.questions)
      if (q != Question::kSameCheckNumber)
        ctx.con.PrintAt(row++, kCol, FitLine(QuestionDetail(item, q)));
    std::optional<bool> post = AskToPost(ctx, row + 1, item);
    if (!post) return false;
    item.post = *post;
  }
  return true;
}

// The totals of what is to be posted, and the refused transactions with
// their reasons, a screen at a time; false after Escape at a pause.
bool ShowSummary(Context& ctx, const PostingPlan& plan, const std::string& name) {
  // What the file holds unposted, and what of it is to be posted.
  const PostingTotals all = plan.unposted;
  const PostingTotals post = TotalsToPost(plan);
  DrawPostScreen(ctx, name);
  const std::tuple<std::string, std::string, std::string> lines[] = {
      {"Transactions:", FigureText(all.count, kCountMask), FigureText(post.count, kCountMask)},
      {"Charges:", FigureText(all.charges, kMoneyMask), FigureText(post.charges, kMoneyMask)},
      {"Payments:", FigureText(all.payments, kMoneyMask), FigureText(post.payments, kMoneyMask)},
      {"Credits:", FigureText(all.credits, kMoneyMask), FigureText(post.credits, kMoneyMask)},
  };
  // Each column as wide as its widest figure (at least the masks' 10),
  // figures right-aligned, two blanks between the columns.
  size_t unpostedWidth = kMoneyMask.size();
  size_t toPostWidth = kMoneyMask.size();
  for (const auto& [label, unposted, toPost] : lines) {
    unpostedWidth = std::max(unpostedWidth, unposted.size());
    toPostWidth = std::max(toPostWidth, toPost.size());
  }
  const int toPostCol = kValueCol + static_cast<int>(unpostedWidth) + 2;
  ctx.con.PrintAt(5, kValueCol, RightAligned("UNPOSTED", unpostedWidth));
  ctx.con.PrintAt(5, toPostCol, RightAligned("TO POST", toPostWidth));
  int row = 6;
  for (const auto& [label, unposted, toPost] : lines) {
    UseHeading(ctx);
    ctx.con.PrintAt(row, kCol, label);
    UseText(ctx);
    ctx.con.PrintAt(row, kValueCol, RightAligned(unposted, unpostedWidth));
    ctx.con.PrintAt(row, toPostCol, RightAligned(toPost, toPostWidth));
    ++row;
  }
  int refused = 0;
  for (const PlanItem& item : plan.items)
    if (item.refusal != Refusal::kNone) ++refused;
  if (refused == 0) return true;
  UseHeading(ctx);
  ctx.con.PrintAt(kListTop - 1, kCol, "Not Posted: " + std::to_string(refused));
  PagedList list(kListTop, kListBottom);
  for (const PlanItem& item : plan.items) {
    if (item.refusal == Refusal::kNone) continue;
    const std::optional<int> listRow = list.NextRow(ctx);
    if (!listRow) return false;
    UseText(ctx);
    ctx.con.PrintAt(
        *listRow, kCol,
        FitLine(ItemText(ctx, item).substr(0, 29) + "  " + RefusalWords(ctx, item.refusal)));
  }
  return true;
}

constexpr std::string_view kJournalProgress = "PRINTING POSTING JOURNAL";
constexpr std::string_view kJournalRefused = "The Printer Did Not Take the Report";

// A file with nothing left to post: the journals of its postings, kept
// beside it, printed again byte for byte when the operator asks.
void OfferKeptJournals(Context& ctx, const std::string& fullName, const std::string& name) {
  KeptJournals kept = ReadKeptJournals(ctx.fs, fullName);
  if (!kept.ok) {
    Tell(ctx, kept.error);
    return;
  }
  if (kept.bytes.empty()) {
    Tell(ctx, "There Is Nothing to Post in " + name);
    return;
  }
  UseHeading(ctx);
  ctx.con.PrintAt(kYearRow, kCol, "There Is Nothing to Post in " + name);
  std::optional<bool> again =
      AskYesNo(ctx, kJournalRow, kCol, "Print Its Posting Journal Again (Y or N): ", "Y");
  if (!again || !*again) return;
  (void)PrintBytes(ctx, kept.bytes, kJournalProgress, kJournalRefused);
}

}  // namespace

void PostTransactions(Context& ctx) {
  std::optional<PickResult> file = PickTransactionFile(ctx, false);
  if (!file) return;
  const std::string name = BareFileName(file->fullName);
  PlanResult planned = PlanPosting(ctx.fs, ctx.settings.dataPrefix, file->fullName);
  if (!planned.ok) {
    Tell(ctx, planned.error);
    return;
  }
  PostingPlan& plan = planned.plan;
  if (!AskQuestions(ctx, plan, name)) return;
  if (!ShowSummary(ctx, plan, name)) return;
  if (TotalsToPost(plan).count == 0) {
    OfferKeptJournals(ctx, file->fullName, name);
    return;
  }
  HistoryRead history = ReadBillingHistory(ctx.fs, ctx.settings.dataPrefix);
  if (!history.ok) {
    Tell(ctx, history.error);
    return;
  }
  // A posting is dated today (the journal's date).
  if (!GoOnWithYearOpen(ctx, history.history, TodayStored(ctx), kYearRow, kCol)) return;
  std::optional<bool> journal =
      AskYesNo(ctx, kJournalRow, kCol, "Print a Posting Journal (Y or N): ", "Y");
  if (!journal) return;
  std::optional<bool> post =
      AskYesNo(ctx, kPostRow, kCol, "Post These Transactions (Y or N): ", "N");
  if (!post || !*post) return;

  // The journal shows each customer's owed before and after, so it is made
  // from the plan before the posting changes the files. It is kept beside
  // the file whether it is printed or not.
  const char format = ctx.settings.dateFormat;
  const std::string bytes = PrintStreamOf(PostingJournalLines(
      plan, PostingJournal(plan, format), format, TodayText(ctx.clock.Today(), format)));
  PostingResult r = RunPosting(ctx.fs, plan, format);
  if (r.pending) EndAfterUnfinishedChange(ctx, r.error);
  if (!r) {
    Tell(ctx, r.error);
    return;
  }
  const bool kept = KeepJournal(ctx.fs, file->fullName, bytes);
  if (*journal && PrintBytes(ctx, bytes, kJournalProgress, kJournalRefused) == Printed::kAbandoned)
    Tell(ctx, kept ? "Posted; Journal Not Printed (Option 3 Prints It Again)"
                   : "Posted; the Posting Journal Was Not Printed");
  if (!kept) {
    const std::string keptName = KeptJournalName(file->fullName);
    Tell(ctx, keptName.empty()
                  ? "Posted; the Posting Journal Is Not Kept for " + name
                  : "Posted; the Posting Journal Could Not Be Kept in " + BareFileName(keptName));
  }
  Tell(ctx, std::to_string(r.posted) + " Transactions Posted");
}

}  // namespace relk
