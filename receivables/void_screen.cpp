/*
 * Asks the operator whether to take back the last billing and, on a yes, has it undone and reads
 * the system file again. CheckVoid is asked with kStamps for the menu line and once more, without
 * it, on entry, so a refusal that arises here is told before any question is put.
 */
#include "receivables/void_screen.h"

#include <optional>
#include <string>

#include "common/numbers.h"
#include "common/screen.h"
#include "receivables/billing_backup.h"
#include "receivables/billing_screen.h"
#include "receivables/screen_support.h"

namespace relk {

bool VoidOffered(Context& ctx) {
  return CheckVoid(ctx.fs, ctx.settings.dataPrefix, VoidCheck::kStamps).offered;
}

void VoidBilling(Context& ctx) {
  const std::string& prefix = ctx.settings.dataPrefix;
  VoidOffer offer = CheckVoid(ctx.fs, prefix);
  if (!offer.offered) {
    Tell(ctx, offer.reason);
    return;
  }
  StartTitledScreen(ctx, "VOID LAST BILLING");
  const std::string what =
      "Billing " + offer.name + " of " + DateText(offer.date, ctx.settings.dateFormat);
  PrintCentred(ctx, 4, what);
  UseText(ctx);
  ctx.con.PrintAt(7, 5, "Every file goes back to what it held before this billing; its");
  ctx.con.PrintAt(8, 5, "register, summary, statements and closed posting log are removed.");
  std::optional<bool> go = AskYesNo(ctx, 11, 5, "Void This Billing (Y or N): ", "N");
  // No answer at all counts as N; nothing has been changed up to this point.
  if (!go || !*go) return;
  VoidResult r = VoidLastBilling(ctx.fs, prefix, TodayStored(ctx));
  // Tested before the plain failure: a change that stopped part way needs more than a notice and a
  // return to the menu.
  if (r.pending) EndAfterUnfinishedChange(ctx, r.error);
  if (!r) {
    Tell(ctx, r.error);
    return;
  }
  // The last statement number in RELK.SYS is the one before the billing.
  LoadSystemFile(ctx);
  Tell(ctx, "Billing " + r.name + " Voided");
}

}  // namespace relk
