#include "customers/deletion.h"

#include <string>
#include <vector>

#include "common/codec.h"
#include "common/customer_file.h"
#include "common/editor.h"
#include "common/plans_file.h"
#include "common/screen.h"
#include "customers/customer_order.h"
#include "customers/customer_screen.h"
#include "customers/master_file.h"

namespace relk {
namespace {

enum class Answer { kNo, kEscape, kDone };

// Shows record n and, when it may go, asks to confirm; kDone once it is
// deleted (or the rewrite failed and said so).
Answer Offer(Context& ctx, const MasterFile& m, int n) {
  const std::string& title = ctx.settings.idTitleCapitalised;
  const CustomerRecord r = DecodeCustomer(m.records.Get(n));
  ShowCustomer(ctx, r);
  ShowStatus(ctx, title + " No. " + std::to_string(n));
  if (!MayBeDeleted(r)) {
    ShowNotice(ctx, "Not deleted: amounts on file; set the " + ctx.settings.idTitleLower +
                        " Inactive ... key to CONTINUE");
    return ctx.escape ? Answer::kEscape : Answer::kNo;
  }
  // A customer on a plan is billed by it: the plans go first, on the change
  // screen. When PLANS.DAT cannot be read nobody can tell, and nobody is
  // deleted.
  PlansRead plans = ReadPlans(ctx.fs, ctx.settings.DataFile(kPlansFileName));
  if (!plans.ok()) {
    ShowMessage(ctx, {plans.error, "No " + ctx.settings.idTitleLower + " can be deleted."});
    return Answer::kDone;
  }
  if (!PlansOf(plans.plans, r.TID).empty()) {
    ShowNotice(ctx, title + " Has Plans: Remove Them First ... key to CONTINUE");
    return ctx.escape ? Answer::kEscape : Answer::kNo;
  }
  ShowPrompt(ctx, "Delete " + TrimBlanks(r.TID) + " " + TrimBlanks(r.NAME) + " (Y or N): ");
  std::string a = EditTextAtCursor(ctx, 1, "N");
  if (ctx.escape) return Answer::kEscape;
  if (a != "Y" && a != "y") return Answer::kNo;
  RecordSet next = m.records;
  next.Erase(n);
  CustomerFile file(ctx.fs, m.name);
  WriteResult w = file.Records().ReplaceAllRecords(next);
  if (!w.ok()) {
    ShowMessage(ctx, {SaveFailureText(w)});
  }
  return Answer::kDone;
}

}  // namespace

void DeleteCustomers(Context& ctx) {
  const std::string& title = ctx.settings.idTitleCapitalised;
  const std::string prompt = title + " ID to Delete: ";
  for (;;) {
    MasterFile m = ReadMasterFile(ctx);
    if (!m.usable()) {
      ShowMessage(ctx, MasterProblem(m));
      return;
    }
    DrawCustomerScreen(ctx, "DELETE " + ctx.settings.idTitle);
    int n = 0;
    while (n == 0) {
      ShowPrompt(ctx, prompt);
      std::string entry =
          EnterText(ctx, kPromptRow, kCustomerBoxLeft + static_cast<int>(prompt.size()), 12);
      if (ctx.escape || TrimBlanks(entry).empty()) return;
      CustomerFile file(ctx.fs, m.name);
      CustomerLookup hit = file.FindById(CustomerKey(ToUpper(entry)), m.records.Count());
      if (!hit.found) {
        ShowNotice(ctx, title + " Not Found ... key to CONTINUE");
        continue;
      }
      n = hit.record;
    }
    // Records that share the ID (a file the start found so) are offered one
    // after another, the one the search found first, so that each can be
    // reached: N goes on to the next, Escape back to the ID.
    const std::string key = CustomerKeyAt(m.records, n);
    std::vector<int> offered{n};
    for (int other = 1; other <= m.records.Count(); ++other)
      if (other != n && CustomerKeyAt(m.records, other) == key) offered.push_back(other);
    for (int candidate : offered) {
      if (Offer(ctx, m, candidate) != Answer::kNo) break;
    }
  }
}

}  // namespace relk
