/*
 * Runs customer maintenance from start-up to the hand-back to RELK. RunCustomerMaint loads the
 * system file, locks the data folder, has the customer file checked and then enters the menu loop.
 * The check reads the whole file and reports one that cannot be worked on; otherwise it looks for
 * records out of ID order or sharing an ID, and rewrites the file only when the operator answers
 * Y. The menu opens whatever the check found.
 */
#include "customers/start.h"

#include <string>

#include "common/codec.h"
#include "common/customer_file.h"
#include "common/data_lock.h"
#include "common/editor.h"
#include "common/missing_data_folder.h"
#include "common/screen.h"
#include "common/system_file.h"
#include "customers/customer_editor.h"
#include "customers/customer_order.h"
#include "customers/deletion.h"
#include "customers/import.h"
#include "customers/lookup.h"
#include "customers/master_file.h"

namespace relk {
namespace {

void DrawMenu(Context& ctx) {
  const std::string& t = ctx.settings.idTitleCapitalised;
  StartScreen(ctx, ctx.colours.box);
  DrawBlockBox(ctx, 8, 17, 20, 59);
  UseHeading(ctx);
  PrintCentred(ctx, 7, ctx.settings.idTitle + " MAINTENANCE");
  ctx.con.PrintAt(10, 22, "0 - Exit to Main Menu");
  ctx.con.PrintAt(11, 22, "1 - Add " + t);
  ctx.con.PrintAt(12, 22, "2 - Change " + t);
  ctx.con.PrintAt(13, 22, "3 - Look Up " + t + "s");
  ctx.con.PrintAt(14, 22, "4 - Delete " + t);
  ctx.con.PrintAt(15, 22, "5 - Import " + t + "s from a File");
}

// The records that share one key, one line each, as many as fit.
std::vector<std::string> SharedKeyLines(const RecordSet& customers,
                                        const std::vector<SharedKey>& shared, size_t room) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < shared.size(); ++i) {
    // The last free line is given to the count only when the IDs do not fit. With room for 11
    // lines and 15 shared IDs, ten are listed and the eleventh line reads "... and 5 more IDs";
    // exactly 11 IDs are all listed.
    if (lines.size() + 1 == room && shared.size() > room) {
      lines.push_back("... and " + std::to_string(shared.size() - i) + " more IDs");
      break;
    }
    std::string l =
        "  " + TrimRight(CustomerIdOf(customers.Get(shared[i].records[0]))) + ": records";
    for (int n : shared[i].records) l += " " + std::to_string(n);
    // Printed from column 3, 76 characters end at column 78, so a long list of record numbers is
    // cut rather than wrapped.
    lines.push_back(l.substr(0, 76));
  }
  return lines;
}

void OfferOrder(Context& ctx, const MasterFile& m, const OrderReport& report) {
  const std::string& lower = ctx.settings.idTitleLower;
  StartScreen(ctx, ctx.colours.heading);
  Bell(ctx);
  int row = 3;
  if (report.firstOutOfOrder) {
    ctx.con.PrintAt(row++, 3,
                    m.name + " is not in ID order: record " +
                        std::to_string(report.firstOutOfOrder) + " has a lower ID");
    ctx.con.PrintAt(row++, 3, "than the one before. Look-ups by ID and the ID ranges of the");
    ctx.con.PrintAt(row++, 3, "reports and labels are wrong until it is put in order.");
    ++row;
  }
  if (!report.sharedKeys.empty()) {
    ctx.con.PrintAt(row++, 3,
                    "These " + lower + "s share one ID (blanks not counted). They are kept");
    ctx.con.PrintAt(row++, 3, "as they are: delete the one that is wrong, or change its name.");
    UseText(ctx);
    // The list ends at row 19 at the latest, clear of the prompt on row 22. After the order
    // warning row is 9 here, which leaves 11 lines; without it row is 5, which leaves 15.
    for (const std::string& l :
         SharedKeyLines(m.records, report.sharedKeys, static_cast<size_t>(20 - row)))
      ctx.con.PrintAt(row++, 3, l);
    UseHeading(ctx);
  }
  // Zero means that no record is out of order: shared IDs alone are shown, with nothing to
  // rewrite.
  if (!report.firstOutOfOrder) {
    ctx.con.PrintAt(22, 3, "Key to CONTINUE ...");
    ctx.con.ShowCursor(true);
    WaitKey(ctx);
    return;
  }
  const std::string q = "Put the file in ID order now, keeping every " + lower + " (Y or N): ";
  ctx.con.PrintAt(22, 3, q);
  ctx.con.ShowCursor(true);
  std::string a = EditTextAtCursor(ctx, 1, "N");
  if (ctx.escape || (a != "Y" && a != "y")) return;
  CustomerFile file(ctx.fs, m.name);
  WriteResult w = file.Records().ReplaceAllRecords(PutInOrder(m.records));
  if (w.ok()) {
    ShowMessage(ctx, {m.name + " is in ID order now; every " + lower + " is kept."});
  } else {
    ShowMessage(ctx, {SaveFailureText(w)});
  }
}

}  // namespace

void CheckCustomerFileAtStart(Context& ctx) {
  MasterFile m = ReadMasterFile(ctx);
  if (!m.usable()) {
    ShowMessage(ctx, MasterProblem(m));
    return;
  }
  OrderReport report = CheckOrder(m.records);
  if (!report.ok()) OfferOrder(ctx, m, report);
}

void CustomerMaintenanceMenu(Context& ctx) {
  for (;;) {
    DrawMenu(ctx);
    // An unknown command sets redraw back to false, so the menu stays and only the command is
    // asked again. After a known one the screen has been used, and the outer loop draws the menu
    // anew.
    for (bool redraw = false; !redraw;) {
      UseHeading(ctx);
      // The prompt fills columns 22 to 30, so the answer stands at 31; the blanks wipe the
      // previous one.
      ctx.con.PrintAt(18, 31, "  ");
      ctx.con.PrintAt(18, 22, "Command: ");
      ctx.con.Locate(18, 31);
      ctx.con.ShowCursor(true);
      std::string a = EditTextAtCursor(ctx, 1, "0");
      if (ctx.escape || a == "0") return;
      redraw = true;
      if (a == "1") {
        AddCustomers(ctx);
      } else if (a == "2") {
        ChangeCustomers(ctx);
      } else if (a == "3") {
        LookUpCustomers(ctx);
      } else if (a == "4") {
        DeleteCustomers(ctx);
      } else if (a == "5") {
        ImportCustomers(ctx);
      } else {
        redraw = false;
      }
    }
  }
}

void LeaveCustomerMaint(Context& ctx) {
  HandOver(ctx, "RELK",
           HandOverPrompt{
               {std::string("Insert The Disk Containing RELK.EXE and Hit Key") + " to CONTINUE"}});
}

void RunCustomerMaint(Context& ctx) {
  ctx.colours = ColourScheme::Monochrome();
  ctx.con.Color(ctx.colours.text, ctx.colours.background);
  LoadSystemFile(ctx);
  // LeaveCustomerMaint does not return, so the lock and the file check are not reached in this
  // case.
  if (ToldMissingDataFolder(ctx)) LeaveCustomerMaint(ctx);
  // One program at a time on the data folder; held until the hand-back.
  DirectoryLock lock = LockDataFolder(ctx);
  StartScreen(ctx, ctx.colours.heading);
  // Must follow the lock, since the file may be rewritten here.
  CheckCustomerFileAtStart(ctx);
  CustomerMaintenanceMenu(ctx);
  LeaveCustomerMaint(ctx);
}

}  // namespace relk
