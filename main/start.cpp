/*
 * Takes a run from its first colours to the main menu. RunRelk tests for the system file, loads
 * it, tests the data folder and then locks it. A failed test ends in RelkHandOver, which never
 * returns, so the steps after it can rely on the test.
 */
#include "main/start.h"

#include <string>

#include "common/data_lock.h"
#include "common/missing_data_folder.h"
#include "common/screen.h"
#include "common/system_file.h"
#include "main/main_menu.h"

namespace relk {

void RelkHandOver(Context& ctx, std::string_view module) {
  HandOver(ctx, module,
           HandOverPrompt{{"Load the disk containing " + std::string(module) + ".EXE ...",
                           "Key to CONTINUE"}});
}

namespace {

[[noreturn]] void MissingSystemFile(Context& ctx) {
  ctx.con.Color(15, 0, 0);
  ctx.con.TextMode();
  const std::string first = "A system file has not been found.  After depressing";
  // The later lines reuse this column, so the block lines up on the left.
  int c = CentreColumn(first);
  Bell(ctx);
  ctx.con.PrintAt(7, c, first);
  ctx.con.PrintAt(8, c, "a key you will be transferred to the UTILITY MENU.");
  ctx.con.PrintAt(9, c, "Select option 1, System File Maintenance, to create");
  ctx.con.PrintAt(10, c, "a system file.  Key to CONTINUE ... ");
  ctx.con.ShowCursor(true);
  WaitKey(ctx);
  RelkHandOver(ctx, "RELKUTL3");
}

}  // namespace

void RunRelk(Context& ctx) {
  ctx.colours = ColourScheme::Monochrome();
  ctx.con.Color(ctx.colours.text, ctx.colours.background);
  // A folder or FIFO of that name gets the message that names it.
  if (!ctx.fs.Exists(kSystemFileName) && !ctx.fs.NotRegularFile(kSystemFileName))
    MissingSystemFile(ctx);
  LoadSystemFile(ctx);
  if (ToldMissingDataFolder(ctx)) RelkHandOver(ctx, "RELKUTL3");
  // Held in a local so that the lock object lives until MainMenu returns.
  DirectoryLock lock = LockDataFolder(ctx);
  MainMenu(ctx);
}

}  // namespace relk
