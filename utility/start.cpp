#include "utility/start.h"

#include <string>

#include "common/data_lock.h"
#include "common/editor.h"
#include "common/missing_data_folder.h"
#include "common/screen.h"
#include "common/system_file.h"
#include "utility/functions.h"

namespace relk {

void UtilityHandOver(Context& ctx, std::string_view module) {
  HandOver(ctx, module,
           HandOverPrompt{{"Insert the disk containing " + std::string(module) + ".EXE ...",
                           "Hit any key when READY "}});
}

namespace {

// A system file of a version before 3.00: this program's own texts.
[[noreturn]] void OldSystemFile(Context& ctx) {
  ctx.colours = ColourScheme::Monochrome();
  StartPlainScreen(ctx);
  ctx.con.PrintAt(7, 20, "The system file found is not for this version");
  ctx.con.PrintAt(8, 20, "of RELK and will only work on versions of RELK");
  ctx.con.PrintAt(9, 20, "before 3.00.  You must run CNVRELK on your");
  ctx.con.PrintAt(10, 20, "system file and all data files before you can");
  ctx.con.PrintAt(11, 20, "use this version of RELK.");
  ctx.con.PrintAt(13, 20, "Hit any key to CONTINUE ... ");
  WaitKey(ctx);
  throw ProgramExit{1, ""};
}

void DrawUtilityMenu(Context& ctx) {
  StartScreen(ctx, ctx.colours.box);
  DrawBlockBox(ctx, 9, 18, 23, 55);
  UseHeading(ctx);
  ctx.con.PrintAt(8, CentreColumn("UTILITY MENU"), "UTILITY MENU");
  ctx.con.PrintAt(11, 26, "0 - Return to Main Menu");
  ctx.con.PrintAt(12, 26, "1 - System File Maintenance");
  ctx.con.PrintAt(13, 26, "2 - Mailing Labels");
  ctx.con.PrintAt(14, 26, "3 - Data File Merging");
  ctx.con.PrintAt(15, 26, "4 - Adjustments");
  ctx.con.PrintAt(16, 26, "5 - Export Data");
}

// One program at a time on the data folder: the lock follows the data path
// when option 1 saves a new one.
struct FolderLock {
  DirectoryLock lock;
  std::filesystem::path folder;
};

FolderLock LockFolder(Context& ctx) {
  std::filesystem::path folder = DataFolderOf(ctx.fs, ctx.settings.dataPrefix);
  return FolderLock{LockDataFolder(ctx), folder};
}

void FollowDataPath(Context& ctx, FolderLock& held) {
  if (DataFolderOf(ctx.fs, ctx.settings.dataPrefix) == held.folder) return;
  FolderLock moved = LockFolder(ctx);  // taken before the old one is let go
  held = std::move(moved);
}

[[noreturn]] void Menu(Context& ctx, FolderLock& held) {
  for (;;) {
    DrawUtilityMenu(ctx);
    for (bool redraw = false; !redraw;) {
      UseHeading(ctx);
      ctx.con.PrintAt(19, 26, "Command: ");
      ctx.con.Locate(19, 35);
      ctx.con.ShowCursor(true);
      std::string answer = EditTextAtCursor(ctx, 1, "0");
      if (ctx.escape || answer == "0") UtilityHandOver(ctx, "RELK");
      redraw = true;
      if (answer == "1") {
        SystemFileMaintenance(ctx);
        FollowDataPath(ctx, held);
      } else if (answer == "2") {
        MailingLabels(ctx);
      } else if (answer == "3") {
        MergeDataFiles(ctx);
      } else if (answer == "4") {
        AdjustCategory(ctx);
      } else if (answer == "5") {
        ExportData(ctx);
      } else {
        redraw = false;
      }
    }
  }
}

}  // namespace

void UtilityMenu(Context& ctx) {
  FolderLock held = LockFolder(ctx);
  Menu(ctx, held);
}

void RunUtility(Context& ctx) {
  ctx.colours = ColourScheme::Monochrome();
  ctx.con.Color(ctx.colours.text, ctx.colours.background);
  // A folder or FIFO of that name: LoadSystemFile names it and ends.
  if (ctx.fs.Exists(kSystemFileName) || ctx.fs.NotRegularFile(kSystemFileName)) {
    auto length = ctx.fs.Length(kSystemFileName);
    if (length && *length < kSystemRecordLength) OldSystemFile(ctx);
    // The checks are passed: the settings and colours as every function
    // loads them.
    LoadSystemFile(ctx);
    // Told, and the menu follows: option 1 is where line 8 is put right.
    ToldMissingDataFolder(ctx);
  }
  // Without RELK.SYS the program keeps the monochrome set and display code
  // "M"; option 1 creates the file.
  UtilityMenu(ctx);
}

}  // namespace relk
