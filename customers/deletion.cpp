#include "customers/deletion.h"

#include "common/codec.h"
#include "common/customer_file.h"
#include "common/editor.h"
#include "common/screen.h"
#include "customers/customer_order.h"
#include "customers/customer_screen.h"
#include "customers/master_file.h"

namespace relk {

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
    const CustomerRecord r = DecodeCustomer(m.records.Get(n));
    ShowCustomer(ctx, r);
    ShowStatus(ctx, title + " No. " + std::to_string(n));
    if (!MayBeDeleted(r)) {
      ShowNotice(ctx, "Not deleted: amounts on file; set the " + ctx.settings.idTitleLower +
                          " Inactive ... key to CONTINUE");
      continue;
    }
    ShowPrompt(ctx, "Delete " + TrimBlanks(r.TID) + " " + TrimBlanks(r.NAME) + " (Y or N): ");
    std::string a = EditTextAtCursor(ctx, 1, "N");
    if (ctx.escape || (a != "Y" && a != "y")) continue;
    RecordSet next = m.records;
    next.Erase(n);
    CustomerFile file(ctx.fs, m.name);
    WriteResult w = file.Records().ReplaceAllRecords(next);
    if (!w.ok()) {
      ShowMessage(ctx, {m.name + " was not written: " + w.error, "The file is as it was."});
    }
  }
}

}  // namespace relk
