/*
 * Runs the full-screen editor with which an operator adds and changes transaction categories. Both
 * modes work on a copy of one record: line editors change the copy and redraw their field, and the
 * file is written only when the operator saves. Adding walks through all lines once and then
 * offers a prompt for corrections, while changing loads a record and goes straight to that prompt.
 * The shared CatMaintState supplies the summary table and the customer count, and carries the last
 * lookup result and billing day between steps. Line editors report Escape through ctx.escape,
 * which has to be tested before an entry is used.
 */
#include "catmaint/category_editor.h"

#include <string>

#include "common/codec.h"
#include "common/customer_file.h"
#include "common/editor.h"
#include "common/numbers.h"
#include "common/screen.h"

namespace relk {
namespace {

constexpr int kLabelCol = kEditorLeft + 2;

// One line of the editor: its label, and the field that follows the label.
struct EditorLine {
  std::string_view label;
  int row;
  int width;
  // The field starts right after its label, so changing a label's text moves its field. "1. Title:
  // " has 10 characters, which puts the title 10 columns right of kLabelCol.
  constexpr int col() const { return kLabelCol + static_cast<int>(label.size()); }
};

constexpr EditorLine kTitleLine{"1. Title: ", 5, 30};
constexpr EditorLine kFactorLine{"2. Charge Factor: ", 6, 11};
constexpr EditorLine kTaxableLine{"3. Taxable (Y or N): ", 7, 1};
constexpr EditorLine kAutoBillLine{"4. Automatic Billing (Y or N): ", 8, 1};
constexpr EditorLine kBillToLine{"5. Bill To: ", 9, 12};
constexpr EditorLine kDateLine{"   Billing Date (0-27): ", 10, 2};
constexpr EditorLine kSummaryLine{"6. Summary Category Number: ", 11, 3};
constexpr EditorLine kLines[] = {kTitleLine,  kFactorLine, kTaxableLine, kAutoBillLine,
                                 kBillToLine, kDateLine,   kSummaryLine};

// The title is the widest line: 10 for the label, 30 for the field, and a border and a blank
// column on each side make 44.
static_assert(kEditorWidth == static_cast<int>(kTitleLine.label.size()) + 34);
// Centres the box: a width of 44 gives left column 18 and right column 61.
static_assert(kEditorLeft == 40 - kEditorWidth / 2);

constexpr std::string_view kFactorMask = "######.####";
constexpr int kFactorBlank = 18;  // columns blanked before the factor is shown again
// One row below the box, whose bottom edge is on row 13.
constexpr int kPromptRow = 14;

// The prompt line below the box.
constexpr std::string_view kLinePrompt = "Line to Change (S = SAVE, ESC = ABORT): ";

enum class Mode { kAdd, kChange };
// How a line editor ended.
enum class LineEnd {
  kDone,
  kEscape,
  kRefused,  // automatic billing refused: no customer file, or not found
};
enum class BillTo { kFound, kInactive, kNotFound, kNoCustomerFile, kEscape };

// Anything but "Y" or "y" counts as no, an empty answer included.
std::string YesNo(std::string_view answer) {
  return answer == "Y" || answer == "y" ? "Y" : "N";
}

void Show(Context& ctx, const EditorLine& line, std::string_view text) {
  UseHeading(ctx);
  ShowField(ctx, line.row, line.col(), line.width, text);
}

// Blanks more columns than the mask fills, so that nothing of a longer earlier display stays
// behind the number.
void ShowFactor(Context& ctx, double factor) {
  UseHeading(ctx);
  ctx.con.PrintAt(kFactorLine.row, kFactorLine.col(), std::string(kFactorBlank, ' '));
  UseText(ctx);
  ctx.con.PrintAt(kFactorLine.row, kFactorLine.col(), FormatMask(factor, kFactorMask));
  UseHeading(ctx);
}

void ShowBillingDay(Context& ctx, int16_t day) {
  UseText(ctx);
  ctx.con.PrintAt(kDateLine.row, kDateLine.col(), NumberText(day));
  UseHeading(ctx);
}

// Customer file missing, or present without records.
void MissingCustomerFile(Context& ctx) {
  // The wording comes from the settings, so the message uses the installation's own term for a
  // customer.
  const std::string& title = ctx.settings.idTitleCapitalised;
  const std::string& lower = ctx.settings.idTitleLower;
  ctx.con.Cls();
  UseText(ctx);
  std::string first = "A " + title + " File does not exist.  To use automatic";
  int c = CentreColumn(first);
  ctx.con.Locate(7, c);
  Bell(ctx);
  ctx.con.Print(first);
  ctx.con.PrintAt(8, c, "billing there must be an active " + lower + ".  Go to");
  ctx.con.PrintAt(9, c, "the " + title + " Maintenance Menu to add " + lower + "s.");
  ctx.con.PrintAt(10, c, "Key to CONTINUE ...");
  WaitKey(ctx);
  UseHeading(ctx);
}

// The working copy of one category and its line editors.
struct Editor {
  // Edits one category in memory. The callers decide when work is saved, so dropping the Editor
  // abandons the changes.
  Context& ctx;
  CatMaintState& st;
  Mode mode;
  TransCatRecord work;
  bool autoBillConfirmed = false;

  bool Adding() const { return mode == Mode::kAdd; }

  // Line 1.
  bool Title() {
    std::string t =
        Adding() ? EnterText(ctx, kTitleLine.row, kTitleLine.col(), kTitleLine.width)
                 : EditText(ctx, kTitleLine.row, kTitleLine.col(), kTitleLine.width, work.TITLE);
    // The operator may have typed over the field, so the kept title is drawn again.
    if (ctx.escape) {
      Show(ctx, kTitleLine, work.TITLE);
      return false;
    }
    work.TITLE = t;
    Show(ctx, kTitleLine, work.TITLE);
    return true;
  }

  // Line 2.
  bool Factor() {
    NumberResult r = EditDecimal(ctx, kFactorLine.row, kFactorLine.col(), kFactorLine.width,
                                 Adding() ? 1.0 : work.FACTOR, kFactorMask);
    // Noted before drawing, so that the result does not depend on what happens to ctx.escape
    // afterwards.
    bool escaped = ctx.escape;
    if (!escaped) work.FACTOR = r.value;
    ShowFactor(ctx, work.FACTOR);
    return !escaped;
  }

  // Line 3.
  bool Taxable() {
    std::string a = EditText(ctx, kTaxableLine.row, kTaxableLine.col(), kTaxableLine.width,
                             Adding() ? "N" : work.TAXABLE);
    if (!ctx.escape) work.TAXABLE = YesNo(a);
    bool escaped = ctx.escape;
    Show(ctx, kTaxableLine, work.TAXABLE);
    return !escaped;
  }

  // Line 4: automatic billing, and with "Y" the bill-to entry.
  LineEnd AutoBill() {
    autoBillConfirmed = false;
    std::string a = EditText(ctx, kAutoBillLine.row, kAutoBillLine.col(), kAutoBillLine.width,
                             Adding() ? "N" : work.AUTOBILL);
    if (ctx.escape) {
      Show(ctx, kAutoBillLine, work.AUTOBILL);
      return LineEnd::kEscape;
    }
    work.AUTOBILL = YesNo(a);
    Show(ctx, kAutoBillLine, work.AUTOBILL);
    if (work.AUTOBILL == "Y") {
      autoBillConfirmed = true;
      BillTo b = BillToEntry();
      if (b == BillTo::kEscape) return LineEnd::kEscape;
      if (b == BillTo::kNoCustomerFile || b == BillTo::kNotFound) return LineEnd::kRefused;
    } else {
      // Answering no also drops the customer, on the screen and in the record; the billing day is
      // left as it was.
      UseHeading(ctx);
      ctx.con.PrintAt(kBillToLine.row, kBillToLine.col(), std::string(kBillToLine.width, ' '));
      work.BILLTO.clear();
    }
    return LineEnd::kDone;
  }

  // Line 5: the customer to bill, looked up in CUSTOMER.MAS, and the day.
  BillTo BillToEntry() {
    std::string entry =
        Adding()
            ? EnterText(ctx, kBillToLine.row, kBillToLine.col(), kBillToLine.width)
            : EditText(ctx, kBillToLine.row, kBillToLine.col(), kBillToLine.width, work.BILLTO);
    if (ctx.escape) {
      Show(ctx, kBillToLine, work.BILLTO);
      return BillTo::kEscape;
    }
    // IDs are compared with every blank removed.
    std::string key = RemoveBlanks(ToUpper(entry));
    Show(ctx, kBillToLine, key);
    // Tested before the file is opened: with no customers there is nothing to look up, and the
    // operator gets a full-screen explanation instead of a short notice.
    if (st.customerFileMissing || st.customerCount == 0) {
      st.customerFound = false;
      MissingCustomerFile(ctx);
      return BillTo::kNoCustomerFile;
    }
    // Forgets the previous lookup, so BillingOffUnlessFound judges only this one.
    st.customerFound = false;
    CustomerFile customers(ctx.fs, ctx.settings.DataFile(kCustomerFileName));
    CustomerLookup hit = customers.FindById(key, st.customerCount);
    // Says only that the ID is on file; whether the customer is active is tested separately below.
    st.customerFound = hit.found;
    if (!hit.found) {
      ShowNotice(ctx, ctx.settings.idTitleCapitalised + " File Not Found ... key to CONTINUE");
      return BillTo::kNotFound;
    }
    if (hit.active != "A") {
      ShowNotice(ctx, ctx.settings.idTitleCapitalised + " is INACTIVE ... key to CONTINUE");
      return BillTo::kInactive;
    }
    // Reached only for an active customer. The ID is stored before the day is asked, so Escape at
    // the day keeps the new ID in the working copy.
    work.BILLTO = key;
    work.AUTODATE = work.BillingDay();
    // A two-digit day shown on loading reaches one column past the field.
    UseHeading(ctx);
    ctx.con.PrintAt(kDateLine.row, kDateLine.col() + kDateLine.width, " ");
    for (;;) {
      NumberResult r =
          EditWhole(ctx, kDateLine.row, kDateLine.col(), kDateLine.width, work.AUTODATE, "##");
      if (ctx.escape) {
        UseHeading(ctx);
        ctx.con.PrintAt(kDateLine.row, kDateLine.col(), std::string(kDateLine.width, ' '));
        UseText(ctx);
        ctx.con.PrintAt(kDateLine.row, kDateLine.col(), FormatMask(work.AUTODATE, "##"));
        UseHeading(ctx);
        return BillTo::kEscape;
      }
      // Days 0 to 27 are taken; an entry such as 28 brings the question back without a message.
      if (r.value >= 0 && r.value <= 27) {
        work.AUTODATE = static_cast<int16_t>(r.value);
        // Remembered in the shared state, so the next category added starts with the same day.
        st.billingDay = work.AUTODATE;
        return BillTo::kFound;
      }
    }
  }

  // Line 6: a defined summary category from 1 to 23.
  bool SummaryNumber() {
    for (;;) {
      NumberResult r =
          Adding() ? EnterWholeEntry(ctx, kSummaryLine.row, kSummaryLine.col(), kSummaryLine.width)
                   : EditWhole(ctx, kSummaryLine.row, kSummaryLine.col(), kSummaryLine.width,
                               NumericValue(work.SUMNO), "###");
      if (ctx.escape) {
        Show(ctx, kSummaryLine, work.SUMNO);
        return false;
      }
      // Has to come before the table is read, because the number is used as an index there.
      if (r.value <= 0 || r.value > kSummaryCount) {
        ShowNotice(ctx, "Summary Category Out of Range ... key to CONTINUE");
        continue;
      }
      // The table counts from 0: summary category 9 is entry 8.
      if (!st.summary[static_cast<size_t>(r.value) - 1].IsDefined()) {
        ShowNotice(ctx, "SUMMARY CATEGORY NOT DEFINED!  Key to CONTINUE...");
        continue;
      }
      // The record holds the number as text, so the typed text is kept; NumericValue turns it back
      // when the line is edited again.
      work.SUMNO = r.text;
      return true;
    }
  }

  // In change mode a refused lookup switches automatic billing off.
  void BillingOffUnlessFound() {
    // After a successful lookup nothing changes. Otherwise the flag and the customer are both
    // cleared, so that billing does not stay on for an ID that is not on file.
    if (st.customerFound) return;
    work.AUTOBILL = "N";
    work.BILLTO.clear();
    Show(ctx, kAutoBillLine, work.AUTOBILL);
    Show(ctx, kBillToLine, work.BILLTO);
  }
};

std::string LinePrompt(Context& ctx) {
  UseHeading(ctx);
  // The prompt is 40 characters long, so these blanks wipe the previous answer. They are printed
  // first because the entry starts at the cursor, which must stand right after the prompt.
  ctx.con.PrintAt(kPromptRow, kEditorLeft + 40, "    ");
  ctx.con.PrintAt(kPromptRow, kEditorLeft, kLinePrompt);
  ctx.con.ShowCursor(true);
  // "S" is offered, so plain Enter saves.
  return EditTextAtCursor(ctx, 1, "S");
}

bool IsSave(const std::string& a) {
  return a == "S" || a == "s";
}

// Asks for the number of the category to change; nullopt when the operator
// leaves with 0 or Escape.
std::optional<int> AskCategoryToChange(Context& ctx, int count) {
  for (;;) {
    UseHeading(ctx);
    ctx.con.PrintAt(kPromptRow, kEditorLeft, "Transaction Category to Change: ");
    // Starts at 0, so plain Enter leaves. With 12 categories, 1 to 12 are accepted and 13 gets the
    // notice and a new question.
    NumberResult r = EditWhole(ctx, kPromptRow, kEditorLeft + 32, 4, 0, "####");
    if (ctx.escape || r.value == 0) return std::nullopt;
    if (r.value >= 1 && r.value <= count) return static_cast<int>(r.value);
    ShowNotice(ctx, "RECORD NOT ON FILE ... key to CONTINUE");
  }
}

}  // namespace

void DrawCategoryEditor(Context& ctx, const CatMaintState& st, std::string_view title) {
  StartScreen(ctx, ctx.colours.box);
  DrawBlockBox(ctx, 3, 13, kEditorLeft, kEditorLeft + kEditorWidth - 1);
  UseBox(ctx);
  // The two rules leave columns 30 to 49 free for the heading, which fills 31 to 48.
  ctx.con.PrintAt(16, 3, std::string(27, '-'));
  ctx.con.PrintAt(16, 50, std::string(28, '-'));
  UseHeading(ctx);
  PrintCentred(ctx, 2, title);
  for (const EditorLine& line : kLines) ctx.con.PrintAt(line.row, kLabelCol, line.label);
  ctx.con.PrintAt(16, 31, "SUMMARY CATEGORIES");
  ctx.con.PrintAt(17, 11, "INCOME");
  ctx.con.PrintAt(17, 37, "CHARGES");
  ctx.con.PrintAt(17, 63, "CHARGES");
  for (int n = 1; n <= 20; ++n) {
    int row = n <= 6 ? 17 + n : n <= 13 ? 11 + n : 4 + n;
    int col = n <= 6 ? 3 : n <= 13 ? 29 : 55;
    ctx.con.PrintAt(row, col,
                    FormatMask(n, "##") + ". " + st.summary[static_cast<size_t>(n) - 1].SUMNAME);
  }
}

void ShowCategory(Context& ctx, const TransCatRecord& r) {
  Show(ctx, kTitleLine, r.TITLE);
  Show(ctx, kTaxableLine, r.TAXABLE);
  Show(ctx, kAutoBillLine, r.AUTOBILL);
  Show(ctx, kBillToLine, r.BILLTO);
  Show(ctx, kSummaryLine, r.SUMNO);
  UseText(ctx);
  ctx.con.PrintAt(kFactorLine.row, kFactorLine.col(), std::string(20, ' '));
  ctx.con.PrintAt(kFactorLine.row, kFactorLine.col(), FormatMask(r.FACTOR, kFactorMask));
  ShowBillingDay(ctx, r.BillingDay());
}

// Shows the notice itself, so callers just return on nullopt.
std::optional<int> CountCategories(Context& ctx) {
  std::string name = ctx.settings.DataFile(kTransCatFileName);
  TransCatFile file(ctx.fs, name);
  CountResult r = file.CountCreating();
  if (!r.ok()) {
    ShowNotice(ctx, CountProblem(r, kTransCatFileName) + " ... key to CONTINUE");
    return std::nullopt;
  }
  // A remainder means that the file does not end on a record boundary. A length of 402 is two
  // records; 500 leaves 98 bytes over and is refused.
  if (r.length % kTransCatRecordLength != 0) {
    ShowNotice(ctx, "TRANS.CAT is damaged (length not a multiple of 201) ... key to CONTINUE");
    return std::nullopt;
  }
  return r.count;
}

std::optional<TransCatRecord> LoadCategory(Context& ctx, int n) {
  TransCatFile file(ctx.fs, ctx.settings.DataFile(kTransCatFileName));
  std::optional<TransCatRecord> r = file.Read(n);
  if (!r) ShowNotice(ctx, "TRANS.CAT could not be read ... key to CONTINUE");
  return r;
}

bool SaveCategory(Context& ctx, int n, const TransCatRecord& r) {
  TransCatFile file(ctx.fs, ctx.settings.DataFile(kTransCatFileName));
  if (file.Write(n, r)) return true;
  ShowNotice(ctx, "TRANS.CAT could not be written ... key to CONTINUE");
  return false;
}

void AddCategories(Context& ctx, CatMaintState& st) {
  std::optional<int> count = CountCategories(ctx);
  if (!count) return;
  // The next number is taken only when the category before it was written,
  // so the numbers stay without gaps.
  for (int n = *count;;) {
    // Tested before the number is raised: with 32 766 on file, category 32767 can still be added,
    // and after it the option ends.
    if (n >= kMaxRecords) {
      ShowNotice(ctx, "TRANS.CAT is full (32767 categories) ... key to CONTINUE");
      return;
    }
    ctx.con.Cls();
    ++n;
    // A new editor for each category, so no entry carries over except the billing day set below.
    Editor ed{ctx, st, Mode::kAdd, TransCatRecord{}};
    ed.work.BILLTO.clear();
    ed.work.AUTODATE = st.billingDay;
    DrawCategoryEditor(ctx, st, "ADD TRANSACTION CATEGORY");
    std::string adding = "Adding Category " + std::to_string(n);
    UseHeading(ctx);
    PrintCentred(ctx, 4, adding);
    // The first pass asks the lines in order and stops at the first Escape, which gives up the
    // category and leaves the option.
    if (!ed.Title() || !ed.Factor() || !ed.Taxable()) return;
    // On this first pass a refused customer lookup ends adding too, not only Escape.
    if (ed.AutoBill() != LineEnd::kDone) return;
    if (!ed.SummaryNumber()) return;
    // Repeats the prompt until the category is saved or given up; an answer that names no line
    // simply asks again.
    for (bool saved = false; !saved;) {
      std::string a = LinePrompt(ctx);
      if (ctx.escape) return;
      if (IsSave(a)) {
        ed.work.USED = 0;
        ed.work.TOTAL = 0;
        ed.work.QUANTITY = 0;
        ed.work.ACTIVE = "A";
        ed.work.BILLED = "1";
        // Leaving on a failed write keeps the loop from moving on to a number whose predecessor is
        // not on file.
        if (!SaveCategory(ctx, n, ed.work)) return;
        saved = true;
      } else if (a == "1") {
        ed.Title();
      } else if (a == "2") {
        ed.Factor();
      } else if (a == "3") {
        ed.Taxable();
      } else if (a == "4") {
        ed.AutoBill();
      } else if (a == "6") {
        ed.SummaryNumber();
      } else if (a == "5") {
        if (!ed.autoBillConfirmed) {
          ShowNotice(ctx, "AUTOMATIC BILLING IS NOT ACTIVE ... key to CONTINUE");
        } else if (ed.BillToEntry() == BillTo::kNoCustomerFile) {
          // Without a customer file the new category is given up; its
          // number is offered again next time.
          return;
        }
      }
    }
  }
}

void ChangeCategories(Context& ctx, CatMaintState& st) {
  for (;;) {
    std::optional<int> count = CountCategories(ctx);
    if (!count) return;
    for (bool recount = false; !recount;) {
      DrawCategoryEditor(ctx, st, "CHANGE TRANSACTION CATEGORY");
      std::optional<int> chosen = AskCategoryToChange(ctx, *count);
      if (!chosen) return;
      const int n = *chosen;
      std::optional<TransCatRecord> loaded = LoadCategory(ctx, n);
      // LoadCategory has already shown the notice, so the editor is drawn afresh and another
      // number can be chosen.
      if (!loaded) continue;
      Editor ed{ctx, st, Mode::kChange, *loaded};
      // Brings the stored date to the form BillingDay gives, so that the day shown and the day
      // kept agree.
      ed.work.AUTODATE = ed.work.BillingDay();
      st.billingDay = ed.work.AUTODATE;
      ShowCategory(ctx, ed.work);
      // Taken from the record as loaded, before any edit, and valid until another category is
      // chosen.
      const bool activeData = ed.work.HasActiveData();
      const std::string changing = "Changing Transaction Category No. " + std::to_string(n);
      for (bool done = false; !done;) {
        UseHeading(ctx);
        ctx.con.PrintAt(15, kEditorLeft, changing);
        std::string a = LinePrompt(ctx);
        // Escape at the prompt leaves the whole option and drops unsaved changes.
        if (ctx.escape) return;
        if (IsSave(a)) {
          ed.work.ACTIVE = "A";
          ed.work.BILLED = "1";
          if (!SaveCategory(ctx, n, ed.work)) return;
          done = true;
        } else if (a == "1") {
          if (activeData) {
            ShowNotice(ctx, std::string("CANNOT CHANGE THE TITLE IF THERE IS ACTIVE DATA") +
                                " ... KEY TO CONTINUE");
          } else {
            ed.Title();
          }
        } else if (a == "2") {
          ed.Factor();
        } else if (a == "3") {
          ed.Taxable();
        } else if (a == "6") {
          ed.SummaryNumber();
        } else if (a == "4") {
          if (ed.AutoBill() == LineEnd::kEscape) {
            recount = done = true;
          } else {
            // An answer of "N" comes here too; it has already cleared the same two fields, so
            // nothing more changes.
            ed.BillingOffUnlessFound();
          }
        } else if (a == "5") {
          // Asks the record itself and not autoBillConfirmed, since a loaded category may already
          // have billing switched on.
          if (ed.work.AUTOBILL != "Y") {
            ShowNotice(ctx, "AUTOMATIC BILLING IS NOT ACTIVE ... key to CONTINUE");
          } else if (ed.BillToEntry() == BillTo::kEscape) {
            recount = done = true;
          } else {
            ed.BillingOffUnlessFound();
          }
        }
      }
    }
  }
}

}  // namespace relk
