/*
 * Runs the receivables program from start-up to the hand-back. RunReceivables loads the settings,
 * takes the folder locks and enters the menu loop, which draws the box, reads a one-character
 * command and calls the matching screen with the shared Context. When the loop returns, control
 * passes to RELK and does not come back. UnusedKeepFolder stands apart from the menu: the locking
 * step gets it as a callback to judge keep folders.
 */
#include "receivables/start.h"

#include <string>

#include "common/codec.h"
#include "common/data_lock.h"
#include "common/editor.h"
#include "common/file_names.h"
#include "common/missing_data_folder.h"
#include "common/screen.h"
#include "common/system_file.h"
#include "receivables/aged_screen.h"
#include "receivables/billing_history.h"
#include "receivables/billing_screen.h"
#include "receivables/close_year_screen.h"
#include "receivables/inquiry_screen.h"
#include "receivables/journal_screen.h"
#include "receivables/opening_balances_screen.h"
#include "receivables/post_screen.h"
#include "receivables/reprint_screen.h"
#include "receivables/transaction_screen.h"
#include "receivables/void_screen.h"

namespace relk {
namespace {

// The box is sized from the widest option.
const std::string kWidestOption = "2 - Change, Delete or Reverse Transactions";
// The 4 extra columns are a border and a blank on each side, which is why the options print at
// left + 2.
const int kMenuWidth = static_cast<int>(kWidestOption.size()) + 4;
constexpr int kBoxTop = 6;
// The options' lines (0 to 8 and the lettered ones), then the void line's
// and a blank line inside the box.
constexpr int kOptionLines = 11;
// With the top at row 6, the options fill rows 8 to 18, the void line has row 19, row 20 stays
// blank and the bottom border is row 21; the prompt follows on row 22. A new option needs
// kOptionLines raised with it.
constexpr int kBoxBottom = kBoxTop + 2 + kOptionLines + 2;
constexpr int kPromptRow = kBoxBottom + 1;

// Drawing and prompting both take the left edge from here, so the command line stays aligned with
// the box.
int MenuLeft() {
  return CentreColumn(std::string(static_cast<size_t>(kMenuWidth), ' '));
}

// The void line is shown under the options while the last billing can be
// voided (nothing posted or changed since).
const std::string kVoidOption = "9 - Void Last Billing";

void DrawReceivablesMenu(Context& ctx, bool voidOffered) {
  const int left = MenuLeft();
  StartScreen(ctx, ctx.colours.box);
  DrawBlockBox(ctx, kBoxTop, kBoxBottom, left, left + kMenuWidth - 1);
  UseHeading(ctx);
  const std::string title = "RECEIVABLES MENU";
  PrintCentred(ctx, kBoxTop - 1, title);
  const std::string options[] = {
      "0 - Exit to Main Menu",
      "1 - Enter Transactions",
      kWidestOption,
      "3 - Post Transactions",
      "4 - Billing and Statements",
      "5 - Reprint Statements",
      "6 - " + ctx.settings.idTitleCapitalised + " Account Inquiry",
      "7 - Close the Year",
      "8 - Opening Balances",
      "A - Aged Receivables",
      "J - Export a Journal",
  };
  int row = kBoxTop + 2;
  for (const std::string& option : options) ctx.con.PrintAt(row++, left + 2, option);
  // The loop has left row just below the last option, at 19.
  if (voidOffered) ctx.con.PrintAt(row, left + 2, kVoidOption);
}

}  // namespace

void ReceivablesMenu(Context& ctx) {
  const int left = MenuLeft();
  EntryMemory entry;  // for as long as the program runs
  for (;;) {
    // Asked again before each drawing, because the screen just left may have changed the answer.
    // The same value decides below whether "9" is accepted.
    const bool voidOffered = VoidOffered(ctx);
    DrawReceivablesMenu(ctx, voidOffered);
    for (bool redraw = false; !redraw;) {
      UseHeading(ctx);
      // "Command: " is 9 characters from left + 2, so the answer starts at left + 11; blanking
      // there removes a rejected key.
      ctx.con.PrintAt(kPromptRow, left + 11, "  ");
      ctx.con.PrintAt(kPromptRow, left + 2, "Command: ");
      ctx.con.Locate(kPromptRow, left + 11);
      ctx.con.ShowCursor(true);
      // The default "0" makes a plain Enter leave the menu.
      std::string a = EditTextAtCursor(ctx, 1, "0");
      if (ctx.escape || a == "0") return;
      redraw = true;
      if (a == "1") {
        EnterTransactions(ctx, entry);
      } else if (a == "2") {
        ChangeTransactions(ctx);
      } else if (a == "3") {
        PostTransactions(ctx);
      } else if (a == "4") {
        BillAndPrintStatements(ctx);
      } else if (a == "5") {
        ReprintStatementFile(ctx);
      } else if (a == "6") {
        AccountInquiry(ctx);
      } else if (a == "8") {
        OpeningBalances(ctx);
      } else if (a == "7") {
        CloseTheYear(ctx);
      } else if (a == "A" || a == "a") {
        AgedReceivablesScreen(ctx);
      } else if (a == "J" || a == "j") {
        ExportJournal(ctx);
      } else if (a == "9" && voidOffered) {
        VoidBilling(ctx);
      } else {
        // An unknown key, or "9" while no void is offered, repeats only the prompt and leaves the
        // box standing.
        redraw = false;
      }
    }
  }
}

bool UnusedKeepFolder(const Context& ctx, std::string_view folderName) {
  const std::string prefix = ctx.settings.dataPrefix;
  // The part after the last separator begins each file name: a prefix ending in "\AR" gives "AR",
  // so "ARMAY.BAK" yields the name "MAY". Without a separator, find_last_of gives npos, which plus
  // 1 is 0, and the whole prefix is the lead.
  const std::string lead = prefix.substr(prefix.find_last_of("\\/:") + 1);
  const std::string folder = ToUpper(std::string(folderName));
  const std::string tail = ".BAK";
  // The length test comes first so that the subtraction below cannot wrap and the name has at
  // least one character.
  if (folder.size() <= lead.size() + tail.size() || !folder.starts_with(ToUpper(lead)) ||
      !folder.ends_with(tail))
    return false;
  const std::string name = folder.substr(lead.size(), folder.size() - lead.size() - tail.size());
  if (name.size() > 8 || !IsSafeNamePart(name)) return false;
  HistoryRead history = ReadBillingHistory(ctx.fs, prefix);
  if (!history.ok) return false;
  for (const HistoryEntry& e : history.history.entries)
    if (ToUpper(e.name) == name) return false;
  return true;
}

void LeaveReceivables(Context& ctx) {
  HandOver(ctx, "RELK",
           HandOverPrompt{
               {std::string("Insert The Disk Containing RELK.EXE and Hit Key") + " to CONTINUE"}});
}

void RunReceivables(Context& ctx) {
  ctx.colours = ColourScheme::Monochrome();
  ctx.con.Color(ctx.colours.text, ctx.colours.background);
  LoadSystemFile(ctx);
  // LeaveReceivables does not return, so the locks are not attempted without a data folder.
  if (ToldMissingDataFolder(ctx)) LeaveReceivables(ctx);
  // One program at a time on the data folder; held until the hand-back.
  // Billing and its void change RELK.SYS, which may serve other data
  // folders: its folder is held too.
  ProgramLocks locks = LockDataAndSystemFolders(
      ctx, [&ctx](std::string_view folder) { return UnusedKeepFolder(ctx, folder); });
  StartScreen(ctx, ctx.colours.heading);
  ReceivablesMenu(ctx);
  LeaveReceivables(ctx);
}

}  // namespace relk
