/*
 * Takes the operator from picking a transaction file to a finished posting, and starts no posting
 * until the last question is answered with Y. PostTransactions builds one PostingPlan that the
 * other screens share: AskQuestions turns the answers into post marks, and ShowSummary then counts
 * those marks, so the questions must come first. Escape at either stage or at a later prompt
 * leaves the option and drops the plan together with its answers. The journal lines are made
 * before RunPosting but printed after it.
 */
#include "receivables/post_screen.h"

#include <string>
#include <tuple>

#include "common/codec.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "receivables/accounting.h"
#include "receivables/posting.h"
#include "receivables/posting_log.h"
#include "receivables/screen_support.h"

namespace relk {
namespace {

// The list ends at row 21, above the two prompts on rows 23 and 24, so the last page of refused
// transactions stays visible while the operator answers.
constexpr int kInfoRow = 4;
constexpr int kValueCol = 27;
constexpr int kListTop = 12;
constexpr int kListBottom = 21;
constexpr int kCol = 5;
constexpr int kJournalRow = 23;
constexpr int kPostRow = 24;
constexpr std::string_view kMoneyMask = "#######.##";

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
         PadTo(TrimRight(t.DESCR), 24) + " " + FormatMask(t.TOTAL + t.SALESTAX, kMoneyMask);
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

// Each questioned transaction with its reasons and "Y" or "N"; false after
// Escape.
bool AskQuestions(Context& ctx, PostingPlan& plan, const std::string& name) {
  for (PlanItem& item : plan.items) {
    // Items without a question keep the mark PlanPosting gave them, and a refused item must not be
    // offered, since a "Y" here would mark it for posting.
    if (item.refusal != Refusal::kNone || item.questions.empty()) continue;
    DrawPostScreen(ctx, name);
    ctx.con.PrintAt(6, kCol, "Please Check This Transaction:");
    UseText(ctx);
    ctx.con.PrintAt(8, kCol, ItemText(ctx, item));
    int row = 10;
    for (Question q : item.questions) ctx.con.PrintAt(row++, kCol, QuestionDetail(item, q));
    // The reasons start at row 10 and the prompt stays one blank row below them: with two reasons
    // on rows 10 and 11, row is 12 and the prompt goes to 13.
    std::optional<bool> post =
        AskYesNo(ctx, row + 1, kCol, "Post This Transaction (Y or N): ", "N");
    // Escape gives no answer at all, unlike "N", which just leaves this one item out and goes on
    // to the next.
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
  ctx.con.PrintAt(5, kValueCol, "  UNPOSTED");
  ctx.con.PrintAt(5, kValueCol + 12, "   TO POST");
  const std::string countMask = "##########";
  // The count mask is as wide as the money mask, ten characters, so counts and amounts line up;
  // the second column starts 12 further right, which leaves two blanks between them.
  const std::tuple<std::string, std::string, std::string> lines[] = {
      {"Transactions:", FormatMask(all.count, countMask), FormatMask(post.count, countMask)},
      {"Charges:", FormatMask(all.charges, kMoneyMask), FormatMask(post.charges, kMoneyMask)},
      {"Payments:", FormatMask(all.payments, kMoneyMask), FormatMask(post.payments, kMoneyMask)},
      {"Credits:", FormatMask(all.credits, kMoneyMask), FormatMask(post.credits, kMoneyMask)},
  };
  int row = 6;
  for (const auto& [label, unposted, toPost] : lines) {
    UseHeading(ctx);
    ctx.con.PrintAt(row, kCol, label);
    UseText(ctx);
    ctx.con.PrintAt(row, kValueCol, unposted);
    ctx.con.PrintAt(row, kValueCol + 12, toPost);
    ++row;
  }
  int refused = 0;
  // Counted before listing because the heading shows the number, and with none refused there is
  // neither heading nor list.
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
    // The first 29 characters are the record number, ID and date (5 + 2 + 12 + 2 + 8); the
    // description and amount are cut off to make room for the reason.
    ctx.con.PrintAt(*listRow, kCol,
                    ItemText(ctx, item).substr(0, 29) + "  " + RefusalWords(ctx, item.refusal));
  }
  return true;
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
  // Counted from the marks after the questions, so a file whose items were all refused or answered
  // "N" ends here, after its summary has been seen.
  if (TotalsToPost(plan).count == 0) {
    Tell(ctx, "There Is Nothing to Post in " + name);
    return;
  }
  std::optional<bool> journal =
      AskYesNo(ctx, kJournalRow, kCol, "Print a Posting Journal (Y or N): ", "Y");
  // Escape at the journal question gives up the whole posting; "N" goes on without a journal.
  if (!journal) return;
  std::optional<bool> post =
      AskYesNo(ctx, kPostRow, kCol, "Post These Transactions (Y or N): ", "N");
  if (!post || !*post) return;

  // The journal shows each customer's owed before and after, so it is made
  // from the plan before the posting changes the files.
  const char format = ctx.settings.dateFormat;
  std::vector<std::string> lines;
  if (*journal)
    lines = PostingJournalLines(plan, PostingJournal(plan, format), format,
                                TodayText(ctx.clock.Today(), format));
  PostingResult r = RunPosting(ctx.fs, plan, format);
  // Tested before the plain failure because r is false in both cases, and a commit that stopped
  // part way needs different handling from one that changed nothing.
  if (r.pending) EndAfterUnfinishedChange(ctx, r.error);
  if (!r) {
    Tell(ctx, r.error);
    return;
  }
  // The posting is already committed here, so an abandoned printout does not undo it, and the
  // message has to say that the posting was done.
  if (*journal && PrintLines(ctx, lines, "PRINTING POSTING JOURNAL") == Printed::kAbandoned)
    Tell(ctx, "Posted; the Posting Journal Was Not Printed");
  Tell(ctx, std::to_string(r.posted) + " Transactions Posted");
}

}  // namespace relk
