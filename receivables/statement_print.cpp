#include "receivables/statement_print.h"

#include "common/screen.h"
#include "receivables/screen_support.h"

namespace relk {

bool PrintStreamBytes(Context& ctx, std::string_view bytes, std::string_view progress,
                      std::string_view refusal) {
  UseHeading(ctx);
  ctx.con.TextMode();
  ctx.con.Locate(7, 10);
  ctx.con.ShowCursor(true);
  ctx.con.Print("Align Paper and press key when ready ...");
  WaitKey(ctx);
  if (ctx.escape) return false;
  ctx.con.TextMode();
  PrintCentred(ctx, 7, progress);
  bool ok = ctx.printer.Write(bytes);
  ok = ctx.printer.EndRun() && ok;
  if (!ok) Tell(ctx, refusal);
  return ok;
}

}  // namespace relk
