/*
 * Lets the user edit the settings record on two screen pages and writes it to disk when the second
 * page is finished. A working copy is made first, and the drawing, prompt and line editors take it
 * by reference, so edits stay out of ctx.settings until a save succeeds. The page loop turns a
 * typed number into an index of the line table, which gives the place and width of each field.
 * Editors report Escape through ctx.escape, which must be tested before an answer is stored.
 * Escape at a line prompt or in a line editor drops the working copy.
 */
#include "utility/system_file_screen.h"

#include <algorithm>
#include <string_view>

#include "common/codec.h"
#include "common/context.h"
#include "common/editor.h"
#include "common/file_names.h"
#include "common/marked_field.h"
#include "common/missing_data_folder.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "utility/functions.h"

namespace relk {
namespace {

struct LinePlace {
  const char* label;
  int row;
  int col;  // of the value
  int width;
};

// Lines 1 to 13 are page 1, lines 14 to 24 page 2. Labels stand at column 12.
constexpr int kLabelColumn = 12;
// Entry 0 is a filler, so that line n of the screen is kLines[n] without an offset.
constexpr LinePlace kLines[25] = {
    {"", 0, 0, 0},
    {" 1. Company Name: ", 6, 35, 30},
    {" 2. Company Address 1: ", 7, 35, 29},
    {" 3. Company Address 2: ", 8, 35, 29},
    {" 4. Company City: ", 9, 35, 25},
    {" 5. Company State: ", 10, 35, 15},
    {" 6. Company ZIP: ", 11, 35, 10},
    {" 7. Company Telephone: ", 12, 35, 14},
    {" 8. Data Drive/Path Specification: ", 14, 48, 20},
    {" 9. Mono Or Color Display (M or C): ", 15, 48, 1},
    {"10. Preprinted Name on Statements (Y or N): ", 16, 56, 1},
    {"11. Statement Format (A through J): ", 17, 49, 1},
    {"12. Last Statement Number: ", 18, 39, 6},
    {"13. Sales Tax (e.g., .06): ", 19, 39, 9},
    {" 14. Minimum Payment Factor: ", 6, 47, 9},
    {" 15. Minimum Payment Amount: ", 7, 42, 9},
    {" 16. Date Format: ", 8, 35, 8},
    {" 17. Currency Symbol: ", 9, 35, 2},
    {" 18. Footer Line 1: ", 10, 35, 30},
    {" 19. Footer Line 2: ", 11, 35, 30},
    {" 20. Billing Header: ", 12, 35, 12},
    {" 21. Late Message 1: ", 13, 35, 30},
    {" 22. Late Message 2: ", 14, 35, 30},
    {" 23. ID Title/Name: ", 15, 35, 8},
    {" 24. ID Abbreviation: ", 16, 35, 3},
};

// The line prompt, the hints and the folder question share this row, so each has to cover or blank
// what the one before left there.
constexpr int kPromptRow = 22;
// The four blanks at the end cover columns 41 to 44, which wipes the last answer from its field at
// 43 and 44.
constexpr std::string_view kLinePrompt = "Line to Change (0 when DONE):    ";
constexpr std::string_view kFormatHint = "A=DF50, B=DF51, C=GENERIC, SEE MANUAL FOR OTHERS";
constexpr std::string_view kDateHint = "A = MM/DD/YY, B = DD/MM/YY: ";
// One byte, so that the size of the currency hint equals the columns it takes; the answer field is
// placed by that size.
const std::string kPound(1, static_cast<char>(156));
const std::string kCurrencyHint = "A = $, B = " + kPound + ", C = SPECIFY: ";
constexpr std::string_view kSymbolPrompt = "Enter A Maximum Of Two Characters: ";
// Covers the rest of the line prompt under a shorter hint. The currency hint takes 27 columns and
// the prompt 33, so without these blanks columns 39 to 44 would keep old text.
const std::string kHintTail(11, ' ');
constexpr std::string_view kNamePartNotice =
    "Only letters and digits can be used here.  Key to CONTINUE ...";

// The text field behind a line (numbers have none).
std::string* TextOf(SystemRecord& w, int line) {
  switch (line) {
    case 1:
      return &w.COMPANY;
    case 2:
      return &w.ADDR1;
    case 3:
      return &w.ADDR2;
    case 4:
      return &w.CITY;
    case 5:
      return &w.STATE;
    case 6:
      return &w.ZIP;
    case 7:
      return &w.PHONE;
    case 8:
      return &w.DATAPATH;
    case 9:
      return &w.DISPLAY;
    case 10:
      return &w.PREPRINTED;
    case 11:
      return &w.STMTFORMAT;
    case 16:
      return &w.DATEFORMAT;
    case 17:
      return &w.CURRENCY;
    case 18:
      return &w.FOOTER1;
    case 19:
      return &w.FOOTER2;
    case 20:
      return &w.BILLHEADER;
    case 21:
      return &w.LATE1;
    case 22:
      return &w.LATE2;
    case 23:
      return &w.IDTITLE;
    case 24:
      return &w.IDABBREV;
    default:
      return nullptr;
  }
}

std::string DateFormatText(const std::string& code) {
  return code == "B" ? "DD/MM/YY" : "MM/DD/YY";
}

// What a line shows on its page.
std::string ValueText(SystemRecord& w, int line) {
  switch (line) {
    case 12:
      return FormatMask(w.LASTSTMT, "######");
    case 13:
      return FormatMask(w.TAXRATE, "###.#####");
    case 14:
      return FormatMask(w.MINPAYFACTOR, "#.#####");
    case 15:
      return FormatMask(w.MINPAYAMOUNT, "######.##");
    case 16:
      if (w.DATEFORMAT != "B") w.DATEFORMAT = "A";
      return DateFormatText(w.DATEFORMAT);
    default:
      return *TextOf(w, line);
  }
}

void DrawPage(Context& ctx, SystemRecord& w, int first, int last) {
  StartScreen(ctx, ctx.colours.box);
  DrawBlockBox(ctx, 4, 21, 10, 71);
  UseHeading(ctx);
  ctx.con.PrintAt(3, CentreColumn("SYSTEM FILE MAINTENANCE"), "SYSTEM FILE MAINTENANCE");
  for (int n = first; n <= last; ++n) ctx.con.PrintAt(kLines[n].row, kLabelColumn, kLines[n].label);
  UseText(ctx);
  for (int n = first; n <= last; ++n)
    ctx.con.PrintAt(kLines[n].row, kLines[n].col, ValueText(w, n));
  UseHeading(ctx);
}

void ShowLinePrompt(Context& ctx) {
  UseHeading(ctx);
  ctx.con.PrintAt(kPromptRow, kLabelColumn, kLinePrompt);
}

void ShowHint(Context& ctx, std::string_view hint) {
  UseText(ctx);
  ctx.con.PrintAt(kPromptRow, kLabelColumn, std::string(hint) + kHintTail);
}

void ClearHint(Context& ctx, size_t length) {
  ctx.con.PrintAt(kPromptRow, kLabelColumn, std::string(length, ' '));
}

// "A text line": the stored text trimmed as default, or free entry.
std::string TextLine(Context& ctx, const LinePlace& p, const std::string& stored) {
  // A stored field of blanks alone counts as empty and gets free entry.
  std::string t = TrimBlanks(stored);
  if (!t.empty()) return EditMarked(ctx, p.row, p.col, p.width, t);
  return EnterText(ctx, p.row, p.col, p.width);
}

bool EditStatementFormat(Context& ctx, SystemRecord& w) {
  const LinePlace& p = kLines[11];
  for (;;) {
    ShowHint(ctx, kFormatHint);
    // A blank, empty or digit code sorts before "A" and is offered as "C".
    std::string def = w.STMTFORMAT < "A" ? "C" : w.STMTFORMAT;
    std::string answer = ToUpper(EditMarked(ctx, p.row, p.col, p.width, def));
    if (ctx.escape) return false;
    // Any other answer, an empty one included, asks again; only Escape leaves without a valid
    // letter.
    if (answer == "X" || (answer >= "A" && answer <= "J")) {
      w.STMTFORMAT = answer;
      ShowField(ctx, p.row, p.col, p.width, answer);
      // The hint is wider than the line prompt, so it must be blanked before the prompt is drawn
      // over it.
      ClearHint(ctx, kFormatHint.size() + kHintTail.size() + 2);
      ShowLinePrompt(ctx);
      return true;
    }
  }
}

bool EditDateFormat(Context& ctx, SystemRecord& w) {
  const LinePlace& p = kLines[16];
  ShowHint(ctx, kDateHint);
  std::string def = w.DATEFORMAT <= "A" ? "A" : w.DATEFORMAT;
  std::string answer = ToUpper(
      EditMarked(ctx, kPromptRow, kLabelColumn + static_cast<int>(kDateHint.size()), 1, def));
  if (ctx.escape) return false;
  w.DATEFORMAT = answer == "B" ? "B" : "A";
  // The record holds the letter, but the page shows the pattern it stands for.
  ShowField(ctx, p.row, p.col, p.width, DateFormatText(w.DATEFORMAT));
  ClearHint(ctx, kDateHint.size() + kHintTail.size() + 2);
  ShowLinePrompt(ctx);
  return true;
}

bool EditCurrency(Context& ctx, SystemRecord& w) {
  const LinePlace& p = kLines[17];
  ShowHint(ctx, kCurrencyHint);
  std::string def = w.CURRENCY.starts_with(kPound) ? "B" : "A";
  std::string choice = ToUpper(
      EditMarked(ctx, kPromptRow, kLabelColumn + static_cast<int>(kCurrencyHint.size()), 1, def));
  if (ctx.escape) return false;
  std::string symbol;
  if (choice == "B") {
    symbol = kPound + " ";
  } else if (choice == "C") {
    UseText(ctx);
    ctx.con.PrintAt(kPromptRow, kLabelColumn, std::string(kSymbolPrompt) + std::string(10, ' '));
    std::string typed = EditMarked(ctx, kPromptRow, 48, 2, "");
    // Nothing has been stored yet, so Escape at either question keeps the old symbol.
    if (ctx.escape) return false;
    // Padded and cut to exactly two characters: "kr" gives "KR", "f" gives "F " and an empty
    // answer two blanks.
    symbol = (ToUpper(typed) + "  ").substr(0, 2);
  } else {
    // Every answer but "B" and "C" ends here, an empty one too.
    symbol = "$ ";
  }
  w.CURRENCY = symbol;
  ShowField(ctx, p.row, p.col, p.width, symbol);
  // Wide enough to take the symbol prompt and its field away as well.
  ClearHint(ctx, kCurrencyHint.size() + kHintTail.size() + 10);
  return true;
}

// Edits one line; false when the user pressed Escape.
bool EditLine(Context& ctx, SystemRecord& w, int line) {
  const LinePlace& p = kLines[line];
  std::string answer;
  switch (line) {
    case 6: {
      std::string def = ToUpper(w.ZIP);
      // The placeholder fills the ten columns of the field.
      if (TrimBlanks(def).empty()) def = "00000-0000";
      answer = ToUpper(EditMarked(ctx, p.row, p.col, p.width, def));
      break;
    }
    case 9: {
      std::string def = w.DISPLAY.starts_with("C") ? "C" : "M";
      answer = ToUpper(EditMarked(ctx, p.row, p.col, p.width, def));
      if (answer != "C") answer = "M";
      break;
    }
    case 10: {
      // An empty or blank field sorts before "N" and is offered as "N".
      std::string def = w.PREPRINTED.substr(0, 1) < "N" ? "N" : w.PREPRINTED;
      answer = ToUpper(EditMarked(ctx, p.row, p.col, p.width, def));
      if (answer != "Y") answer = "N";
      break;
    }
    case 11:
      return EditStatementFormat(ctx, w);
    case 12: {
      NumberResult r = EditWhole(ctx, p.row, p.col, p.width, w.LASTSTMT, "######");
      if (ctx.escape) return false;
      w.LASTSTMT = r.value;
      return true;
    }
    case 13:
    case 14:
    case 15: {
      // A reference into the record, so the assignment after the Escape test is the store itself.
      double& number = line == 13 ? w.TAXRATE : line == 14 ? w.MINPAYFACTOR : w.MINPAYAMOUNT;
      const char* mask = line == 13 ? "###.#####" : line == 14 ? "#.######" : "######.##";
      NumberResult r = EditDecimal(ctx, p.row, p.col, p.width, number, mask);
      if (ctx.escape) return false;
      number = r.value;
      return true;
    }
    case 16:
      return EditDateFormat(ctx, w);
    case 17:
      return EditCurrency(ctx, w);
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
      answer = EditMarked(ctx, p.row, p.col, p.width, TrimBlanks(*TextOf(w, line)));
      break;
    case 23:
    case 24: {
      // The title names the label and export files and the abbreviation
      // heads the ID column of an export: letters and digits only.
      std::string def = TrimBlanks(*TextOf(w, line));
      if (line == 23 && def.empty()) def = "CUSTOMER";
      for (;;) {
        answer = ToUpper(EditMarked(ctx, p.row, p.col, p.width, def));
        if (ctx.escape) return false;
        // Clearing the field brings back a fixed name, so neither line is stored empty.
        if (answer.empty()) answer = line == 23 ? "CUSTOMER" : "CUS";
        if (IsPlainNamePart(answer)) break;
        ShowNotice(ctx, kNamePartNotice);
        // Puts the stored text back in place of the refused answer before asking again.
        ShowField(ctx, p.row, p.col, p.width, TrimBlanks(*TextOf(w, line)));
      }
      break;
    }
    default: {
      answer = TextLine(ctx, p, *TextOf(w, line));
      if (line == 5) answer = ToUpper(answer);
      // Capitals first, then the closing backslash: "c:\data" is stored as "C:\DATA\".
      if (line == 8) answer = DataPathRule(ToUpper(answer));
      break;
    }
  }
  // Tested before the store, so that an abandoned edit leaves the record as it was.
  if (ctx.escape) return false;
  *TextOf(w, line) = answer;
  ShowField(ctx, p.row, p.col, p.width, answer);
  return true;
}

// Before saving: the folder that line 8 names, when it is not there,
// "Folder <path> Does Not Exist. Create It (Y or N): " (Enter = Y) on the
// prompt row, and "Y" makes it. false (nothing is saved, the line prompt
// comes back) after "N", Escape or a folder that cannot be made.
bool DataFolderReady(Context& ctx, const SystemRecord& w) {
  const std::string prefix = DeriveSettings(w).dataPrefix;
  if (DataFolderExists(ctx.fs, prefix)) return true;
  const std::string question = "Folder " + prefix + " Does Not Exist. Create It (Y or N): ";
  // Starts at the label column; a longer question moves left just enough to keep the last screen
  // column for the answer, but not past column 1.
  const int col = std::max(1, std::min(kLabelColumn, kCols - static_cast<int>(question.size())));
  UseHeading(ctx);
  ctx.con.PrintAt(kPromptRow, 1, std::string(kCols, ' '));
  ctx.con.PrintAt(kPromptRow, col, question);
  const std::string answer = ToUpper(EditMarkedAtCursor(ctx, 1, "Y"));
  const bool make = !ctx.escape && answer == "Y";
  // Escape means "N" here and must not reach the page loop as a wish to leave.
  ctx.escape = false;
  UseHeading(ctx);
  ctx.con.PrintAt(kPromptRow, 1, std::string(kCols, ' '));
  if (!make) return false;
  if (MakeDataFolder(ctx.fs, prefix)) return true;
  ShowNotice(ctx,
             "Folder " + prefix + " could not be made, nothing was saved.  Key to CONTINUE ...");
  return false;
}

// kDone on page 2 means that the file has been written; kEscape ends the whole maintenance, not
// just the page.
enum class Outcome { kDone, kEscape };

// The line prompt of one page: edits lines until 0. A save that fails keeps
// the user on page 2 with the changes, so the save can be tried again.
Outcome PageLoop(Context& ctx, SystemRecord& w, int first, int last) {
  for (;;) {
    ShowLinePrompt(ctx);
    std::string answer = EditMarked(ctx, kPromptRow, 43, 2, "0");
    if (ctx.escape) return Outcome::kEscape;
    double v = NumericValue(answer);
    if (v == 0) {
      if (first == 1) return Outcome::kDone;
      if (!DataFolderReady(ctx, w)) continue;
      if (SaveSystemFile(ctx, w)) return Outcome::kDone;
      ShowNotice(ctx, "RELK.SYS could not be written, nothing was saved.  Key to CONTINUE ...");
      continue;
    }
    if (v < first || v > last) continue;
    int line = static_cast<int>(RoundHalfEven(v));
    if (line < first || line > last) continue;
    if (!EditLine(ctx, w, line)) return Outcome::kEscape;
  }
}

// Reads ctx.settings, so it has to follow each assignment to them.
void UseSchemeOf(Context& ctx) {
  ctx.colours = ctx.settings.monochrome ? ColourScheme::Monochrome() : ColourScheme::Colour();
}

}  // namespace

std::string DataPathRule(std::string answer) {
  if (answer.size() == 2 && answer[1] == ':') return answer;
  if (answer.empty() || answer.back() == '\\') return answer;
  if (answer.size() >= 20) answer.resize(19);
  return answer + "\\";
}

SystemRecord StartingCopy(Context& ctx) {
  if (ctx.fs.Exists(kSystemFileName)) {
    auto bytes = ctx.fs.ReadAt(kSystemFileName, 0, kSystemRecordLength);
    // A record that cannot be read whole leaves the working copy as it was.
    if (bytes && bytes->size() == kSystemRecordLength) {
      // Reading the file also refreshes the running settings and colours, so these change even if
      // the user then escapes.
      ctx.settings = DeriveSettings(DecodeSystemRecord(*bytes));
      UseSchemeOf(ctx);
    }
    return ctx.settings.record;
  }
  // With no file, the texts come from the new-file defaults, while the fields copied below keep
  // the values the program is running with.
  const SystemRecord& held = ctx.settings.record;
  SystemRecord w = SystemRecord::NewFile();
  w.LASTSTMT = held.LASTSTMT;
  w.TAXRATE = held.TAXRATE;
  w.FIELD21 = held.FIELD21;
  w.MINPAYFACTOR = held.MINPAYFACTOR;
  w.MINPAYAMOUNT = held.MINPAYAMOUNT;
  return w;
}

void SystemFileMaintenance(Context& ctx) {
  SystemRecord w = StartingCopy(ctx);
  DrawPage(ctx, w, 1, 13);
  // Page 2 is reached only through 0 on page 1, and there is no way back to page 1 from it.
  if (PageLoop(ctx, w, 1, 13) == Outcome::kEscape) return;
  DrawPage(ctx, w, 14, 24);
  if (PageLoop(ctx, w, 14, 24) == Outcome::kEscape) return;
  // Saved: the program goes on with the file as written, in its colours.
  ctx.settings = DeriveSettings(DecodeSystemRecord(EncodeSystemRecord(w)));
  UseSchemeOf(ctx);
}

}  // namespace relk
