/*
 * Runs category maintenance from start to hand-over: settings are loaded, the data folder is
 * locked, customers are counted, and then two nested menus call the editors until the operator
 * backs out. One CatMaintState lives for the whole run and carries the customer count, the summary
 * table and the pending-deletion flag between the screens. Escape or "0" goes up one level, and
 * leaving the outer menu leads to LeaveCatMaint, which rebuilds TRANS.CAT if needed before handing
 * over to RELK.
 */
#include "catmaint/start.h"

#include <string>

#include "catmaint/block_creation.h"
#include "catmaint/category_editor.h"
#include "catmaint/deletion.h"
#include "catmaint/summary_categories.h"
#include "common/customer_file.h"
#include "common/data_lock.h"
#include "common/editor.h"
#include "common/missing_data_folder.h"
#include "common/screen.h"
#include "common/summary_file.h"
#include "common/system_file.h"

namespace relk {
namespace {

// CUSTOMER.MAS is only needed for automatic billing: its absence is noted,
// not reported, at start.
void CountCustomers(Context& ctx, CatMaintState& st) {
  CustomerFile customers(ctx.fs, ctx.settings.DataFile(kCustomerFileName));
  CountResult r = customers.Count();
  st.customerFileMissing = r.state == FileState::kMissing;
  // A file with too many records counts as kMaxRecords rather than as empty; a missing file or
  // another failure gives 0.
  st.customerCount = r.ok() ? r.count : r.state == FileState::kTooLarge ? kMaxRecords : 0;
}

void DrawCategoryMaintenanceMenu(Context& ctx) {
  StartScreen(ctx, ctx.colours.box);
  DrawBlockBox(ctx, 8, 14, 20, 59);
  UseHeading(ctx);
  const std::string title = "CATEGORY MAINTENANCE";
  PrintCentred(ctx, 7, title);
  ctx.con.PrintAt(10, 22, "0 - Exit to Main Menu");
  ctx.con.PrintAt(11, 22, "1 - Summary Category Maintenance");
  ctx.con.PrintAt(12, 22, "2 - Transaction Category Maintenance");
}

// The transaction category menu's box is sized from its widest option.
const std::string kWidestOption = "2 - Change Transaction Category";
// The 4 extra columns are a border and a space on each side: 31 characters of text give a box 35
// wide. kWidestOption must stay defined above, because it is initialised first in this order.
const int kMenuWidth = static_cast<int>(kWidestOption.size()) + 4;

int MenuLeft() {
  return CentreColumn(std::string(static_cast<size_t>(kMenuWidth), ' '));
}

void DrawTransactionCategoryMenu(Context& ctx) {
  const int left = MenuLeft();
  StartScreen(ctx, ctx.colours.box);
  DrawBlockBox(ctx, 8, 16, left, left + kMenuWidth - 1);
  UseHeading(ctx);
  const std::string title = "TRANSACTION CATEGORY MAINTENANCE";
  PrintCentred(ctx, 7, title);
  ctx.con.PrintAt(10, left + 2, "0 - Exit to PREVIOUS Menu");
  ctx.con.PrintAt(11, left + 2, "1 - Add Transaction Category");
  ctx.con.PrintAt(12, left + 2, kWidestOption);
  ctx.con.PrintAt(13, left + 2, "3 - Delete Transaction Category");
  ctx.con.PrintAt(14, left + 2, "4 - Add/Create TC Block");
}

}  // namespace

void CategoryMaintenanceMenu(Context& ctx, CatMaintState& st) {
  for (;;) {
    DrawCategoryMaintenanceMenu(ctx);
    // An unknown entry only repeats the prompt; the menu is redrawn after a submenu has
    // overwritten the screen.
    for (bool redraw = false; !redraw;) {
      UseHeading(ctx);
      ctx.con.PrintAt(15, 31, "  ");
      ctx.con.PrintAt(15, 22, "Command: ");
      ctx.con.Locate(15, 31);
      ctx.con.ShowCursor(true);
      std::string a = EditTextAtCursor(ctx, 1, "0");
      if (ctx.escape || a == "0") return;
      if (a == "1") {
        SummaryCategories(ctx, st);
        redraw = true;
      } else if (a == "2") {
        TransactionCategoryMenu(ctx, st);
        redraw = true;
      }
    }
  }
}

void TransactionCategoryMenu(Context& ctx, CatMaintState& st) {
  for (;;) {
    StartScreen(ctx, ctx.colours.heading);
    // Read again on each redraw, so the editors get the summary categories as they now stand on
    // file.
    st.summary = LoadSummaryTable(ctx.fs, ctx.settings.DataFile(kSummaryFileName));
    DrawTransactionCategoryMenu(ctx);
    const int left = MenuLeft();
    for (bool redraw = false; !redraw;) {
      UseHeading(ctx);
      // The trailing blanks cover column left + 10, where the entry is typed, and so erase a
      // rejected one.
      ctx.con.PrintAt(17, left + 2, "Option:   ");
      ctx.con.Locate(17, left + 10);
      ctx.con.ShowCursor(true);
      std::string a = EditTextAtCursor(ctx, 1, "0");
      if (ctx.escape || a == "0") return;
      // Assumes a valid option; the final else takes it back.
      redraw = true;
      if (a == "1") {
        AddCategories(ctx, st);
      } else if (a == "2") {
        ChangeCategories(ctx, st);
      } else if (a == "3") {
        DeleteCategories(ctx, st);
      } else if (a == "4") {
        CreateCategoryBlock(ctx);
      } else {
        redraw = false;
      }
    }
  }
}

void LeaveCatMaint(Context& ctx, CatMaintState& st) {
  // DeleteCategories sets the flag before it saves the mark, so a rebuild can also run when that
  // save failed; it then just copies the live records.
  if (st.deletionPending) ReorderCategories(ctx);
  HandOver(ctx, "RELK",
           HandOverPrompt{
               {std::string("Insert The Disk Containing RELK.EXE and Hit Key") + " to CONTINUE"}});
}

void RunCatMaint(Context& ctx) {
  CatMaintState st;
  ctx.colours = ColourScheme::Monochrome();
  ctx.con.Color(ctx.colours.text, ctx.colours.background);
  LoadSystemFile(ctx);
  if (ToldMissingDataFolder(ctx)) LeaveCatMaint(ctx, st);
  // One program at a time on the data folder; held until the hand-back.
  DirectoryLock lock = LockDataFolder(ctx);
  StartScreen(ctx, ctx.colours.heading);
  st.customerFound = false;
  CountCustomers(ctx, st);
  CategoryMaintenanceMenu(ctx, st);
  LeaveCatMaint(ctx, st);
}

}  // namespace relk
