/*
 * Supplies the receivables screens with their common steps: notices, choosing a transaction file,
 * asking for a customer or a yes or no, loading the entry tables, printing and paging. Problems
 * are mostly told to the operator here, and the caller then gets an empty optional or a Printed
 * value and only has to stop or ask again. Console, files, settings and the Escape flag all come
 * through the Context. Since ctx.escape is read straight after an input call, no other input may
 * come between the two.
 */
#include "receivables/screen_support.h"

#include <algorithm>
#include <cmath>

#include "common/codec.h"
#include "common/customer_list.h"
#include "common/editor.h"
#include "common/marked_field.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "receivables/posting_log.h"
#include "receivables/transaction_append.h"

namespace relk {

// Formats by the mask and, while the result starts with "%" (too wide for the mask), adds one "#"
// in front and tries again. With "###.##" and 12345.6 two places are added, giving "#####.##".
std::string FigureText(double value, std::string_view mask) {
  std::string wide(mask);
  std::string text = FormatMask(value, wide);
  // Infinity or NaN might not fit at any width, and the loop below would then never end.
  if (!std::isfinite(value)) return text;
  while (!text.empty() && text[0] == '%') {
    wide.insert(0, "#");
    text = FormatMask(value, wide);
  }
  return text;
}

// The tail takes 20 characters, so a text of up to 58 goes on the notice row and leaves the screen
// standing. A longer one clears the screen, which the caller must then draw again.
void Tell(Context& ctx, std::string_view text) {
  const std::string notice = std::string(text) + " ... key to CONTINUE";
  // A notice of 79 or 80 characters would be centred at column 0, off the
  // screen: from 79 on, the long form.
  if (notice.size() <= 78) {
    ShowNotice(ctx, notice);
    return;
  }
  // A message too long for the notice row (a file problem naming the
  // file): on a cleared screen from row 7, broken at blanks.
  UseText(ctx);
  ctx.con.Cls();
  Bell(ctx);
  int row = 7;
  std::string rest(text);
  // Rows 7 to 21 take at most 15 lines; what is left after that is not shown.
  while (!rest.empty() && row < 22) {
    size_t cut = rest.size() <= 70 ? rest.size() : rest.rfind(' ', 70);
    // With no blank among the first 71 characters, or only one at the very start, the line is cut
    // hard at 70; a cut of 0 would print an empty row.
    if (cut == std::string::npos || cut == 0) cut = std::min<size_t>(70, rest.size());
    ctx.con.PrintAt(row++, 5, rest.substr(0, cut));
    rest = TrimBlanks(rest.substr(cut));
  }
  ctx.con.PrintAt(row + 1, 5, "Key to CONTINUE ...");
  WaitKey(ctx);
  UseHeading(ctx);
}

// Unlike Tell this never changes to the long form: a text over 58 characters loses its end, so the
// screen is not cleared for it.
void Refuse(Context& ctx, std::string_view text) {
  constexpr std::string_view kTail = " ... key to CONTINUE";
  constexpr size_t kLongest = 78;
  ShowNotice(ctx, std::string(text.substr(0, kLongest - kTail.size())) + std::string(kTail));
}

void EndAfterUnfinishedChange(Context& ctx, std::string_view error) {
  StartPlainScreen(ctx);
  Bell(ctx);
  ctx.con.PrintAt(7, 5, "The change was made but could not be carried out to the end:");
  ctx.con.PrintAt(8, 5, std::string(error).substr(0, 75));
  ctx.con.PrintAt(9, 5, "It is finished when a program of the system next starts.");
  ctx.con.PrintAt(11, 5, "Key to CONTINUE ...");
  WaitKey(ctx);
  // Never returns to the caller, so no screen goes on working with files whose replacement is only
  // partly done.
  throw ProgramExit{1, ""};
}

std::string RefusalWords(const Context& ctx, Refusal refusal) {
  if (refusal == Refusal::kNoCustomer) return "No such " + ctx.settings.idTitleLower;
  return RefusalText(refusal);
}

namespace {

// The repair comes before the caller reads any record. An empty result means either that nothing
// was picked or that the repair failed, which has been told already.
std::optional<PickResult> PickAndRepair(Context& ctx, const PickRequest& request) {
  std::optional<PickResult> pick = PickDataFile(ctx, request);
  if (!pick) return std::nullopt;
  TornAppendRepair repair = RepairTornAppend(ctx.fs, pick->fullName);
  if (!repair.ok) {
    Tell(ctx, repair.message.empty() ? BareFileName(pick->fullName) + " Cannot Be Repaired"
                                     : repair.message);
    return std::nullopt;
  }
  if (repair.cut) {
    Tell(ctx, "Partly Written Last Record Cut Off " + BareFileName(pick->fullName));
    // The picker counted before the cut, so its count is replaced by the number of records that
    // remain.
    pick->count = repair.records;
  }
  return pick;
}

}  // namespace

std::optional<PickResult> PickTransactionFile(Context& ctx, bool missingAllowed) {
  PickRequest request = picks::TransactionReport();
  request.missingAllowed = missingAllowed;
  return PickAndRepair(ctx, request);
}

std::optional<PickResult> PickExistingTransactionFile(Context& ctx) {
  PickRequest request = picks::TransactionReport();
  request.missingAllowed = false;
  request.namesMissingFile = true;
  return PickAndRepair(ctx, request);
}

// Only "Y" or "y" is a yes; any other answer, an empty one included, is a no. Escape gives
// nullopt, so a caller can tell it from a no.
std::optional<bool> AskYesNo(Context& ctx, int row, int col, std::string_view prompt,
                             std::string_view defaultAnswer) {
  UseHeading(ctx);
  ctx.con.PrintAt(row, col, std::string(prompt) + "  ");
  ctx.con.Locate(row, col + static_cast<int>(prompt.size()));
  ctx.con.ShowCursor(true);
  std::string a = EditTextAtCursor(ctx, 1, defaultAnswer);
  if (ctx.escape) return std::nullopt;
  return a == "Y" || a == "y";
}

// The ID is matched in capitals without blanks: "ab 12" is looked up as "AB12". An unreadable
// file, an empty one and an unknown ID all give nullopt, and no notice is shown here.
std::optional<FoundCustomer> FindCustomer(Context& ctx, std::string_view id) {
  CustomerFile file(ctx.fs, ctx.settings.DataFile(kCustomerFileName));
  CountResult count = file.Count();
  if (!count.ok() || count.count == 0) return std::nullopt;
  CustomerLookup hit = file.FindById(RemoveBlanks(ToUpper(id)), count.count);
  if (!hit.found) return std::nullopt;
  std::optional<CustomerRecord> c = file.Read(hit.record);
  if (!c) return std::nullopt;
  return FoundCustomer{hit.record, *c};
}

std::string IdPrompt(const Context& ctx) {
  return ctx.settings.idTitleCapitalised + " ID: ";
}

namespace {

// The look-up list from the ID prompt: the customer chosen, nullopt after
// Escape or a CUSTOMER.MAS that cannot be read (told). A missing file is
// an empty list.
std::optional<FoundCustomer> ChooseCustomer(Context& ctx, std::string_view around) {
  const std::string name = ctx.settings.DataFile(kCustomerFileName);
  ReadAllResult all = ReadWholeRecords(ctx.fs, name, kCustomerRecordLength);
  RecordSet none(kCustomerRecordLength);
  if (!all.ok() || all.partialTail) {
    // A file reported as missing although it exists is treated as unreadable, not as an empty
    // list.
    if (all.state != FileState::kMissing || ctx.fs.Exists(name)) {
      Tell(ctx, std::string(kCustomerFileName) + " Cannot Be Read or Is Damaged");
      return std::nullopt;
    }
  }
  const RecordSet& customers = all.ok() && !all.partialTail ? all.records : none;
  // A search result below 1 is raised to 1, so the list opens at its first record.
  const int start = std::max(1, SearchCustomers(customers, TrimBlanks(around)));
  const int n = LookUpCustomer(ctx, customers, start, "take");
  if (n == 0) return std::nullopt;
  return FoundCustomer{n, DecodeCustomer(customers.Get(n))};
}

}  // namespace

// Asks until a customer is accepted or the operator leaves. An empty ID opens the look-up list
// when afterList is given, and otherwise ends the question like Escape. A questionRow of 0 accepts
// an inactive customer without asking.
std::optional<FoundCustomer> AskCustomer(Context& ctx, int row, int col, std::string_view defaultId,
                                         int questionRow, int questionCol,
                                         const std::function<void()>& afterList) {
  const std::string prompt = IdPrompt(ctx);
  const int field = col + static_cast<int>(prompt.size());
  for (;;) {
    UseHeading(ctx);
    ctx.con.PrintAt(row, col, prompt);
    std::string id = TrimBlanks(EditMarked(ctx, row, field, 12, TrimBlanks(defaultId)));
    std::optional<FoundCustomer> found;
    if (ctx.escape || id.empty()) {
      ShowField(ctx, row, field, 12, "");  // no free positions left behind
      if (ctx.escape || !afterList) return std::nullopt;
      found = ChooseCustomer(ctx, defaultId);
      // Called even when nothing was chosen, since the ID is then asked again and the caller's
      // screen must be back by that time.
      afterList();
      if (!found) continue;
      UseHeading(ctx);
      ShowField(ctx, row, field, 12, TrimRight(found->customer.TID));
    } else {
      std::string key = RemoveBlanks(ToUpper(id));
      UseHeading(ctx);
      ShowField(ctx, row, field, 12, key);
      found = FindCustomer(ctx, key);
      if (!found) {
        Tell(ctx, ctx.settings.idTitleCapitalised + " Not Found");
        continue;
      }
    }
    if (found->customer.IsActive() || questionRow == 0) return found;
    Tell(ctx, ctx.settings.idTitleCapitalised + " is INACTIVE");
    std::optional<bool> anyway =
        AskYesNo(ctx, questionRow, questionCol,
                 "Use this " + ctx.settings.idTitleLower + " anyway (Y or N): ", "N");
    UseHeading(ctx);
    // Blanks the question up to column 79: from column 5 that is 75 blanks.
    ctx.con.PrintAt(questionRow, questionCol, std::string(80 - questionCol, ' '));
    // Escape at this question counts as a no, and the ID is asked again.
    if (anyway.value_or(false)) return found;
  }
}

// A missing TRANS.CAT gives an empty category list, while one that is unreadable or ends in a
// partial record is told and gives nullopt.
std::optional<EntryTables> LoadEntryTables(Context& ctx) {
  EntryTables t;
  TransCatFile cats(ctx.fs, ctx.settings.DataFile(kTransCatFileName));
  ReadAllResult all = cats.Records().ReadAllRecords();
  if (all.state == FileState::kOk && !all.partialTail) {
    // Read in record order, so category n sits at index n - 1.
    for (int n = 1; n <= all.records.Count(); ++n)
      t.categories.push_back(DecodeTransCat(all.records.Get(n)));
  } else if (all.state != FileState::kMissing || ctx.fs.Exists(cats.Records().Name())) {
    Tell(ctx, "TRANS.CAT Cannot Be Read or Is Damaged");
    return std::nullopt;
  }
  t.summary = LoadSummaryTable(ctx.fs, ctx.settings.DataFile(kSummaryFileName));
  return t;
}

Printed PrintBytes(Context& ctx, std::string_view bytes, std::string_view progress,
                   std::string_view refusal) {
  UseHeading(ctx);
  ctx.con.TextMode();
  if (!AlignPaper(ctx, progress)) return Printed::kAbandoned;
  bool ok = ctx.printer.Write(bytes);
  // EndRun stands before the && so that the run is closed even when the write failed.
  ok = ctx.printer.EndRun() && ok;
  if (ok) return Printed::kPrinted;
  Tell(ctx, refusal);
  return Printed::kRefused;
}

Printed PrintLines(Context& ctx, const std::vector<std::string>& lines, std::string_view progress) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  // The form feed ends the last page; it is sent even when there are no lines.
  bytes += "\f";
  return PrintBytes(ctx, bytes, progress, "The Printer Did Not Take the Report");
}

void StartTitledScreen(Context& ctx, std::string_view title) {
  StartScreen(ctx, ctx.colours.heading);
  UseHeading(ctx);
  PrintCentred(ctx, 2, title);
}

void ShowLabelled(Context& ctx, int row, int col, std::string_view label, std::string_view value) {
  UseHeading(ctx);
  ctx.con.PrintAt(row, col, label);
  UseText(ctx);
  // Continues where the label ended, so the label must bring its own gap.
  ctx.con.Print(value);
}

// Hands out the next free row and pauses only when another is asked for after bottom_: with
// bottom_ 20, row 20 is still used and the next call waits. After Escape row_ is unchanged, so a
// further call would pause again.
std::optional<int> PagedList::NextRow(Context& ctx) {
  if (row_ > bottom_) {
    PauseLine(ctx, "Key to CONTINUE ...");
    if (ctx.escape) return std::nullopt;
    UseHeading(ctx);
    // Clears through to kRows, not just to bottom_, so that nothing below the list stays behind.
    for (int r = top_; r <= kRows; ++r) ctx.con.PrintAt(r, 1, std::string(kCols, ' '));
    row_ = top_;
  }
  return row_++;
}

}  // namespace relk
