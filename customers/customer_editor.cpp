#include "customers/customer_editor.h"

#include <cmath>

#include "common/codec.h"
#include "common/customer_file.h"
#include "common/editor.h"
#include "common/marked_field.h"
#include "common/screen.h"
#include "customers/customer_order.h"
#include "customers/customer_screen.h"
#include "customers/lookup.h"
#include "customers/master_file.h"

namespace relk {
namespace {

constexpr std::string_view kLinePrompt = "Line to Change (0 = DONE): ";

enum class Mode { kAdd, kChange };
// kEmpty comes only from Id during the first pass, where an empty entry ends adding.
enum class LineEnd { kDone, kEscape, kEmpty };

std::string Notice(std::string_view text) {
  return std::string(text) + " ... key to CONTINUE";
}

// The working copy of one customer and its line editors.
struct Editor {
  Context& ctx;
  Mode mode;
  CustomerRecord work;
  const RecordSet& customers;  // the file as it stands, for the ID check
  bool firstPass = false;      // adding: the lines are asked in order

  // True only while a new customer's lines are asked in order; from the line prompt on, Text calls
  // EditText with the present value instead.
  bool Entering() const { return mode == Mode::kAdd && firstPass; }

  std::string Text(const CustomerLine& l, int n) {
    return Entering() ? EnterText(ctx, l.row, l.col(), l.width)
                      : EditMarked(ctx, l.row, l.col(), l.width, LineText(work, n));
  }

  // The working copy is not touched before the Escape test, so redrawing from it puts the last
  // accepted value back on the screen.
  LineEnd Escaped(int n) {
    ShowLine(ctx, work, n);
    return LineEnd::kEscape;
  }

  // Line 1, adding only: a new ID, in capitals, whose key is not on file.
  LineEnd Id() {
    const CustomerLine l = LineOf(ctx, 1);
    const std::string& title = ctx.settings.idTitleCapitalised;
    for (;;) {
      std::string entry = Text(l, 1);
      if (ctx.escape) return Escaped(1);
      // An empty ID ends adding only in the first pass. When the ID is corrected later, the same
      // entry reaches CheckNewId and gets the notice that it cannot be empty.
      if (Entering() && TrimBlanks(entry).empty()) return LineEnd::kEmpty;
      IdCheck c = CheckNewId(entry, customers);
      switch (c.problem) {
        case IdProblem::kNone:
          work.TID = c.tid;
          ShowLine(ctx, work, 1);
          return LineEnd::kDone;
        case IdProblem::kEmpty:
          ShowNotice(ctx, Notice("A " + title + " ID cannot be empty"));
          break;
        case IdProblem::kLeadingBlank:
          ShowNotice(ctx, Notice("A " + title + " ID cannot start with a blank"));
          break;
        case IdProblem::kTaken:
          ShowNotice(ctx,
                     Notice(title + " ID " + TrimRight(CustomerIdOf(customers.Get(c.existing))) +
                            " is already on file"));
          break;
      }
      // A refused ID ends up here: work.TID still holds the earlier value, which replaces the
      // entry on the screen before the next try.
      ShowLine(ctx, work, 1);
    }
  }

  LineEnd TextLine(int n, std::string& field, bool capitals) {
    std::string entry = Text(LineOf(ctx, n), n);
    if (ctx.escape) return Escaped(n);
    field = capitals ? ToUpper(entry) : entry;
    ShowLine(ctx, work, n);
    return LineEnd::kDone;
  }

  LineEnd Exempt() {
    const CustomerLine l = LineOf(ctx, 9);
    std::string a = EditText(ctx, l.row, l.col(), l.width, work.EXEMPT);
    if (ctx.escape) return Escaped(9);
    work.EXEMPT = a == "Y" || a == "y" ? "Y" : "N";
    ShowLine(ctx, work, 9);
    return LineEnd::kDone;
  }

  LineEnd Active() {
    const CustomerLine l = LineOf(ctx, 10);
    for (;;) {
      std::string a = ToUpper(EditText(ctx, l.row, l.col(), l.width, work.ACTIVE));
      if (ctx.escape) return Escaped(10);
      if (IsActiveAnswer(a)) {
        work.ACTIVE = a;
        ShowLine(ctx, work, 10);
        return LineEnd::kDone;
      }
      ShowNotice(ctx, Notice("Answer A for active or I for inactive"));
    }
  }

  LineEnd Rate() {
    const CustomerLine l = LineOf(ctx, 13);
    for (;;) {
      // A rate that is not a number, or too large for its mask, is offered
      // as 0; Escape keeps it.
      double current =
          std::isfinite(work.LATECHG) && std::fabs(work.LATECHG) < kRateLimit ? work.LATECHG : 0;
      NumberResult r = EditDecimal(ctx, l.row, l.col(), l.width, current, kRateMask);
      if (ctx.escape) return Escaped(13);
      // The limit applies to the rate as stored, after its rounding.
      const double rate = RoundRate(r.value);
      const RateCheck check = CheckRate(rate);
      if (check != RateCheck::kTooLarge) {
        // "N" (the default) or Escape at the confirmation asks again. The
        // field has drawn the answer as money: it shows the rate asked
        // about, with its decimals.
        CustomerRecord asked = work;
        asked.LATECHG = rate;
        ShowLine(ctx, asked, 13);
        if (check == RateCheck::kToConfirm && !ConfirmRate(rate)) {
          ShowLine(ctx, work, 13);
          continue;
        }
        work.LATECHG = rate;
        ShowLine(ctx, work, 13);
        return LineEnd::kDone;
      }
      ShowLine(ctx, work, 13);
      ShowNotice(ctx, Notice(kRateLimitText));
    }
  }

  // "A Late Charge of <p>% a Month. Use It (Y or N): " on the prompt row;
  // true for "Y". The prompt row shows again what it showed before: blank
  // while the lines are asked in order, else the line prompt answered 13.
  bool ConfirmRate(double rate) {
    ShowPrompt(ctx, "A Late Charge of " + RatePercentText(rate) + "% a Month. Use It (Y or N): ");
    std::string a = EditTextAtCursor(ctx, 1, "N");
    const bool yes = !ctx.escape && (a == "Y" || a == "y");
    ctx.escape = false;
    ShowPrompt(ctx, Entering() ? "" : kLinePrompt);
    if (!Entering()) {
      UseText(ctx);
      ctx.con.Print("13");
      if (mode == Mode::kChange) ShowPlansKeyHint(ctx);
      UseHeading(ctx);
    }
    return yes;
  }

  LineEnd Line(int n) {
    switch (n) {
      case 1:
        return Id();
      case 2:
        return TextLine(2, work.NAME, false);
      case 3:
        return TextLine(3, work.ADDR1, false);
      case 4:
        return TextLine(4, work.ADDR2, false);
      case 5:
        return TextLine(5, work.CITY, false);
      case 6:
        return TextLine(6, work.STATE, StoredInCapitals(6));
      case 7:
        return TextLine(7, work.ZIP, false);
      case 8:
        return TextLine(8, work.TELE, false);
      case 9:
        return Exempt();
      case 10:
        return Active();
      case 11:
        return TextLine(11, work.CONTACT, false);
      case 12:
        return TextLine(12, work.REFERENCE, false);
      case 13:
        return Rate();
    }
    return LineEnd::kDone;
  }
};

// The line prompt's answer "P" on the change screen: the plans.
constexpr int kPlansLine = kLineCount + 1;

// The line prompt: 0 (or Enter) is done, 1 to 13 a line, Escape drops the
// changes; with plans (the change screen), "P" opens the plans screen.
// Returns the line number, 0, kPlansLine, or -1 for Escape.
int LinePrompt(Context& ctx, bool plans = false) {
  for (;;) {
    ShowPrompt(ctx, kLinePrompt);
    if (plans) ShowPlansKeyHint(ctx);
    std::string a = EditMarkedAtCursor(ctx, 2, "0");
    if (ctx.escape) return -1;
    if (plans && (a == "P" || a == "p")) return kPlansLine;
    if (a.empty() || a.size() > 2 || a.find_first_not_of("0123456789") != std::string::npos)
      continue;
    int n = std::stoi(a);
    if (n <= kLineCount) return n;
  }
}

// Puts a new customer in its place and rewrites the file whole.
[[nodiscard]] WriteResult SaveNew(Context& ctx, const MasterFile& m, const CustomerRecord& r) {
  // The insertion is made in a copy, so m.records stays as it was read and a save that failed can
  // be repeated without inserting the customer twice.
  RecordSet next = m.records;
  next.Insert(InsertionPoint(next, CustomerKey(r.TID)), EncodeCustomer(r));
  CustomerFile file(ctx.fs, m.name);
  return file.Records().ReplaceAllRecords(next);
}

}  // namespace

void AddCustomers(Context& ctx) {
  bool toldMissing = false;
  for (;;) {
    MasterFile m = ReadMasterFile(ctx);
    if (!m.usable()) {
      ShowMessage(ctx, MasterProblem(m));
      return;
    }
    const std::string& lower = ctx.settings.idTitleLower;
    if (m.records.Count() >= kMaxRecords) {
      ShowMessage(ctx, {m.name + " holds " + std::to_string(kMaxRecords) + " " + lower + "s,",
                        "the most it can hold: no more can be added."});
      return;
    }
    DrawCustomerScreen(ctx, "ADD " + ctx.settings.idTitle);
    Editor ed{ctx, Mode::kAdd, NewCustomer(), m.records};
    ShowCustomer(ctx, ed.work);
    ShowStatus(ctx, std::to_string(m.records.Count()) + " " + ctx.settings.idTitleCapitalised +
                        (m.records.Count() == 1 ? "" : "s") + " on File");
    if (m.state == MasterState::kMissing && !toldMissing) {
      ShowNotice(ctx, Notice(m.name + " not found: saving creates it"));
      toldMissing = true;
    }
    ed.firstPass = true;
    if (ed.Line(1) != LineEnd::kDone) return;
    // Escape in a later line ends the first pass; the lines not asked keep
    // their defaults and the line prompt follows.
    for (int n = 2; n <= kLineCount; ++n)
      if (ed.Line(n) != LineEnd::kDone) break;
    ed.firstPass = false;
    for (;;) {
      int n = LinePrompt(ctx);
      if (n < 0) return;
      if (n > 0) {
        (void)ed.Line(n);
        continue;
      }
      WriteResult w = SaveNew(ctx, m, ed.work);
      if (w.ok()) break;
      // The customer stays on the screen: 0 tries again, Escape drops it.
      ShowMessage(ctx, {SaveFailureText(w)});
      DrawCustomerScreen(ctx, "ADD " + ctx.settings.idTitle);
      ShowCustomer(ctx, ed.work);
    }
  }
}

void ChangeCustomer(Context& ctx, int n, const std::string& stored) {
  DrawCustomerScreen(ctx, "CHANGE " + ctx.settings.idTitle);
  RecordSet none(kCustomerRecordLength);
  Editor ed{ctx, Mode::kChange, DecodeCustomer(stored), none};
  ShowCustomer(ctx, ed.work);
  ShowStatus(ctx, "Changing " + ctx.settings.idTitleCapitalised + " No. " + std::to_string(n));
  for (;;) {
    int line = LinePrompt(ctx, true);
    if (line < 0) return;
    if (line == kPlansLine) {
      // The plans are saved by their own screen; the changes made here so
      // far stay on this one.
      EditPlans(ctx, ed.work);
      DrawCustomerScreen(ctx, "CHANGE " + ctx.settings.idTitle);
      ShowCustomer(ctx, ed.work);
      ShowStatus(ctx, "Changing " + ctx.settings.idTitleCapitalised + " No. " + std::to_string(n));
      continue;
    }
    if (line == 1) {
      ShowNotice(ctx, Notice("The ID cannot be changed: add the new ID, delete the old"));
      continue;
    }
    if (line > 1) {
      (void)ed.Line(line);
      continue;
    }
    const std::string bytes = PatchRecord(stored, ed.work);
    if (bytes == stored) return;
    const std::string name = ctx.settings.DataFile(kCustomerFileName);
    CustomerFile file(ctx.fs, name);
    if (file.Records().Write(n, bytes)) return;
    // The customer stays on the screen: 0 tries again, Escape leaves it.
    ShowMessage(ctx, {RecordWriteFailureText(ctx.fs.LastError())});
    DrawCustomerScreen(ctx, "CHANGE " + ctx.settings.idTitle);
    ShowCustomer(ctx, ed.work);
    ShowStatus(ctx, "Changing " + ctx.settings.idTitleCapitalised + " No. " + std::to_string(n));
  }
}

void ChangeCustomers(Context& ctx) {
  const std::string prompt = ctx.settings.idTitleCapitalised + " ID to Change (ENTER for List): ";
  for (;;) {
    MasterFile m = ReadMasterFile(ctx);
    if (!m.usable()) {
      ShowMessage(ctx, MasterProblem(m));
      return;
    }
    DrawCustomerScreen(ctx, "CHANGE " + ctx.settings.idTitle);
    int n = 0;
    while (n == 0) {
      ShowPrompt(ctx, prompt);
      std::string entry =
          EnterText(ctx, kPromptRow, kCustomerBoxLeft + static_cast<int>(prompt.size()), 12);
      if (ctx.escape) return;
      if (TrimBlanks(entry).empty()) {
        n = LookUpCustomer(ctx, m.records);
        // Nothing was picked: n is still 0, so ChangeCustomer is passed over and the outer loop
        // reads the file and draws the screen again.
        if (n == 0) break;  // the change screen again
        continue;
      }
      CustomerFile file(ctx.fs, m.name);
      // The entry is made into a key as a new ID is: "ab 1" becomes "AB1", so the operator's case
      // and blanks do not matter.
      CustomerLookup hit = file.FindById(CustomerKey(ToUpper(entry)), m.records.Count());
      if (!hit.found) {
        ShowNotice(ctx, Notice(ctx.settings.idTitleCapitalised + " Not Found"));
        continue;
      }
      n = hit.record;
    }
    // These bytes come from the set read at the top of this pass; ChangeCustomer patches and
    // compares against them.
    if (n > 0) ChangeCustomer(ctx, n, std::string(m.records.Get(n)));
  }
}

}  // namespace relk
