#include "receivables/transaction_screen.h"

#include <functional>
#include <string>

#include "common/codec.h"
#include "common/editor.h"
#include "common/marked_field.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "receivables/account_inquiry.h"
#include "receivables/accounting.h"
#include "receivables/billing_history.h"
#include "receivables/billing_screen.h"
#include "receivables/category_list.h"
#include "receivables/posting_log.h"
#include "receivables/reversal.h"
#include "receivables/screen_support.h"
#include "receivables/transaction_append.h"
#include "receivables/transaction_list.h"

namespace relk {
namespace {

// The screen: a box with the nine numbered lines of a transaction, the
// customer's name and owed beside its ID, a line for the file and record,
// and the prompts below the box.
constexpr int kBoxTop = 3;
constexpr int kBoxBottom = 15;
constexpr int kBoxLeft = 3;
constexpr int kBoxRight = 78;
constexpr int kInfoRow = 4;
constexpr int kNumberCol = 5;
constexpr int kLabelCol = 8;
constexpr int kNameCol = 44;
constexpr int kTitleCol = 48;
constexpr int kSummaryNameCol = 31;
constexpr int kHintRow = 16;
constexpr int kPromptRow = 17;
constexpr int kPromptCol = 5;
constexpr std::string_view kAmountMask = "######.##";
constexpr std::string_view kChangeTitle = "CHANGE, DELETE OR REVERSE TRANSACTIONS";
constexpr std::string_view kOwedMask = "#######.##";

struct Line {
  int number;
  int row;
  int width;
};
constexpr Line kIdLine{1, 5, 12};
constexpr Line kDateLine{2, 7, 10};  // MM/DD/YYYY may be typed
constexpr Line kCategoryLine{3, 8, 5};
constexpr Line kSummaryLine{4, 9, 2};
constexpr Line kQuantityLine{5, 10, 11};
constexpr Line kAmountLine{6, 11, 11};
constexpr Line kTaxLine{7, 12, 11};
constexpr Line kDescrLine{8, 13, 30};
constexpr Line kCommentLine{9, 14, 30};
constexpr int kCheckWidth = 7;
constexpr int kOwedRow = 6;

constexpr std::string_view kDateLabel = "Date: ";
constexpr std::string_view kCategoryLabel = "Transaction Category (0 = None): ";
constexpr std::string_view kSummaryLabel = "Summary Category: ";
constexpr std::string_view kQuantityLabel = "Quantity/Amount: ";
constexpr std::string_view kAmountLabel = "Amount: ";
constexpr std::string_view kTaxLabel = "Sales Tax: ";
constexpr std::string_view kDescrLabel = "Description: ";
constexpr std::string_view kCommentLabel = "Comment: ";
constexpr std::string_view kCheckLabel = "Check Number: ";

// The labels end in a space, so the field follows directly: "Summary Category: " has 18
// characters, which puts its field at column 26. A longer label moves the field towards the names
// printed at kSummaryNameCol and kTitleCol.
int FieldCol(std::string_view label) {
  return kLabelCol + static_cast<int>(label.size());
}

// Blanks columns 5 to 79 of the prompt row. Prompts differ in length, so without this the end of a
// longer one would stay behind a shorter one.
void ClearPrompt(Context& ctx) {
  UseHeading(ctx);
  ctx.con.PrintAt(kPromptRow, kPromptCol, std::string(80 - kPromptCol, ' '));
}

void ShowInfo(Context& ctx, const std::string& text) {
  UseHeading(ctx);
  // Blanks columns 4 to 77 only, which leaves the box sides at 3 and 78 standing while any longer
  // earlier text goes.
  ctx.con.PrintAt(kInfoRow, kBoxLeft + 1, std::string(kBoxRight - kBoxLeft - 1, ' '));
  PrintCentred(ctx, kInfoRow, text);
}

// A notice on row 1, as ShowNotice shows it, that waits for no key: it
// stands until erased; the cursor stays where it stood.
void ShowStandingNotice(Context& ctx, std::string_view text) {
  const int row = ctx.con.Row();
  const int col = ctx.con.Col();
  ctx.con.Color(ctx.colours.text + (ctx.traits.noticeBlinks ? 16 : 0), ctx.colours.background);
  ctx.con.PrintAt(1, CentreColumn(text), text);
  Bell(ctx);
  UseHeading(ctx);
  ctx.con.Locate(row, col);
}
void EraseStandingNotice(Context& ctx, std::string_view text) {
  const int row = ctx.con.Row();
  const int col = ctx.con.Col();
  UseHeading(ctx);
  ctx.con.PrintAt(1, CentreColumn(text), std::string(text.size(), ' '));
  ctx.con.Locate(row, col);
}

void DrawTransactionScreen(Context& ctx, std::string_view title) {
  StartScreen(ctx, ctx.colours.box);
  DrawBlockBox(ctx, kBoxTop, kBoxBottom, kBoxLeft, kBoxRight);
  UseHeading(ctx);
  PrintCentred(ctx, 2, title);
  const std::pair<Line, std::string> labels[] = {
      {kIdLine, IdPrompt(ctx)},
      {kDateLine, std::string(kDateLabel)},
      {kCategoryLine, std::string(kCategoryLabel)},
      {kSummaryLine, std::string(kSummaryLabel)},
      {kQuantityLine, std::string(kQuantityLabel)},
      {kAmountLine, std::string(kAmountLabel)},
      {kTaxLine, std::string(kTaxLabel)},
      {kDescrLine, std::string(kDescrLabel)},
      {kCommentLine, std::string(kCommentLabel)},
  };
  for (const auto& [line, label] : labels) {
    ctx.con.PrintAt(line.row, kNumberCol, std::to_string(line.number) + ".");
    ctx.con.PrintAt(line.row, kLabelCol, label);
  }
}

std::string StatusText(const TransactionRecord& t) {
  switch (StatusLetter(t)) {
    case 'P':
      return "POSTED";
    case 'B':
      return "BILLED";
    case 'D':
      return "DELETED";
    default:
      return "NOT POSTED";
  }
}

// The working values of one transaction and the editors of its lines.
struct Editor {
  Context& ctx;
  const EntryTables& tables;
  bool changing;            // the lines offer the values they hold
  std::string lastBilling;  // YYMMDD of the last billing, "" when none
  EntryValues v;
  std::optional<CustomerRecord> customer;
  std::string title;  // of the screen
  std::string info;   // the file and record line

  // The screen drawn again after a list covered it: every line of a
  // transaction being changed, else the lines before this one.
  void Redraw(int line) {
    DrawTransactionScreen(ctx, title);
    ShowInfo(ctx, info);
    if (changing) {
      ShowAll();
      return;
    }
    if (line > 1) ShowCustomer();
    if (line > 2) ShowDate();
  }

  // Can be null, so callers test it before use.
  const TransCatRecord* Category() const { return tables.Category(v.transCat); }
  bool IsPayment() const { return v.summaryNo == 1; }
  // The test for a customer comes first, and SalesTax relies on it when it dereferences the
  // customer.
  bool Taxed() const { return customer && TaxApplies(v.summaryNo, Category(), *customer); }
  std::string_view CommentLabel() const { return IsPayment() ? kCheckLabel : kCommentLabel; }

  void Show(const Line& line, std::string_view label, std::string_view text) {
    UseHeading(ctx);
    ShowField(ctx, line.row, FieldCol(label), line.width, text);
  }
  void ShowAmount(const Line& line, std::string_view label, double value) {
    Show(line, label, FormatMask(value, kAmountMask));
  }

  void ShowCustomer() {
    Show(kIdLine, IdPrompt(ctx), TrimRight(v.tid));
    UseText(ctx);
    std::string name =
        customer ? TrimRight(customer->NAME) : ctx.settings.idTitleCapitalised + " Not Found";
    ctx.con.PrintAt(kIdLine.row, kNameCol, PadTo(name, 30));
    UseHeading(ctx);
    ctx.con.PrintAt(kOwedRow, kNameCol, "Owed: ");
    UseText(ctx);
    ctx.con.PrintAt(kOwedRow, kNameCol + 6,
                    customer ? FormatMask(OwedBy(*customer), kOwedMask) : std::string(10, ' '));
    UseHeading(ctx);
  }
  void ShowDate() { Show(kDateLine, kDateLabel, DateText(v.date, ctx.settings.dateFormat)); }
  void ShowCategory() {
    Show(kCategoryLine, kCategoryLabel, std::to_string(v.transCat));
    const TransCatRecord* c = Category();
    UseText(ctx);
    ctx.con.PrintAt(kCategoryLine.row, kTitleCol, PadTo(c ? TrimRight(c->TITLE) : "", 30));
    UseHeading(ctx);
  }
  void ShowSummary() { ShowSummaryOf(v.summaryNo); }
  void ShowSummaryOf(int summaryNo) {
    Show(kSummaryLine, kSummaryLabel, summaryNo > 0 ? std::to_string(summaryNo) : "");
    std::string name;
    if (summaryNo >= 1 && summaryNo <= kSummaryCount)
      name = TrimRight(tables.summary[static_cast<size_t>(summaryNo) - 1].SUMNAME);
    if (!name.empty() && static_cast<unsigned char>(name[0]) == 0) name.clear();
    UseText(ctx);
    ctx.con.PrintAt(kSummaryLine.row, kSummaryNameCol, PadTo(name, 20));
    UseHeading(ctx);
  }
  void ShowComment() {
    UseHeading(ctx);
    ctx.con.PrintAt(kCommentLine.row, kLabelCol, std::string(kBoxRight - kLabelCol, ' '));
    ctx.con.PrintAt(kCommentLine.row, kLabelCol, CommentLabel());
    UseText(ctx);
    ctx.con.PrintAt(kCommentLine.row, FieldCol(CommentLabel()), v.comment);
    UseHeading(ctx);
  }
  void ShowAll() {
    ShowCustomer();
    ShowDate();
    ShowCategory();
    ShowSummary();
    ShowAmount(kQuantityLine, kQuantityLabel, v.quantity);
    ShowAmount(kAmountLine, kAmountLabel, v.amount);
    ShowAmount(kTaxLine, kTaxLabel, v.salesTax);
    Show(kDescrLine, kDescrLabel, v.descr);
    ShowComment();
  }

  // Line 1: the customer, by ID.
  bool Customer() {
    std::optional<FoundCustomer> found =
        AskCustomer(ctx, kIdLine.row, kLabelCol, changing ? v.tid : "", kPromptRow, kPromptCol,
                    [this] { Redraw(1); });
    if (!found) {
      if (changing) ShowCustomer();
      return false;
    }
    customer = found->customer;
    v.tid = found->customer.TID;
    ShowCustomer();
    return true;
  }

  // Line 2: a real calendar date in the date format of the settings,
  // offered as it stands (a new transaction: the date of the one saved
  // before it, else today).
  bool Date() {
    const char format = ctx.settings.dateFormat;
    const std::string shown =
        v.date.empty() ? TodayText(ctx.clock.Today(), format) : DateText(v.date, format);
    for (;;) {
      std::string d = EditMarked(ctx, kDateLine.row, FieldCol(kDateLabel), kDateLine.width, shown);
      if (ctx.escape) {
        if (changing) ShowDate();
        return false;
      }
      std::optional<std::string> stored = StoredDate(d, format);
      if (!stored) {
        Tell(ctx, "Not a Valid Date");
        continue;
      }
      if (!DateConfirmed(*stored)) continue;
      v.date = *stored;
      ShowDate();
      return true;
    }
  }

  // A date that is likely a typing mistake is used only when the operator
  // says so.
  bool DateConfirmed(const std::string& date) {
    std::string reason;
    switch (DoubtAboutDate(date, TodayStored(ctx), lastBilling)) {
      case DateDoubt::kNone:
        return true;
      case DateDoubt::kBeforeLastBilling:
        reason = "Before the Last Billing (" + DateText(lastBilling, ctx.settings.dateFormat) + ")";
        break;
      case DateDoubt::kFarAhead:
        reason = "More Than " + std::to_string(kDaysAheadAllowed) + " Days Ahead";
        break;
    }
    ClearPrompt(ctx);
    std::optional<bool> use =
        AskYesNo(ctx, kPromptRow, kPromptCol, "Date Is " + reason + ". Use It (Y or N): ", "N");
    ClearPrompt(ctx);
    return use.value_or(false);
  }

  // Line 3: 0 or a live category; "?" lists the live ones to choose from.
  bool CategoryLine() {
    for (;;) {
      NumberResult r = EditWholeOrAsk(ctx, kCategoryLine.row, FieldCol(kCategoryLabel),
                                      kCategoryLine.width, changing ? v.transCat : 0, "#####");
      if (ctx.escape) {
        ShowCategory();
        return false;
      }
      int n = static_cast<int>(r.value);
      if (r.asked) {
        n = ChooseCategory(ctx, tables, v.transCat);
        Redraw(3);
        if (n == 0) continue;
      }
      switch (CheckCategoryChoice(n, tables.CategoryCount(), tables.Category(n))) {
        case CategoryChoice::kNone:
        case CategoryChoice::kOk:
          v.transCat = n;
          ShowCategory();
          return true;
        case CategoryChoice::kOutOfRange:
          Tell(ctx, "Transaction Category Out of Range");
          break;
        case CategoryChoice::kPlaceholder:
          Tell(ctx, "Transaction Category Not Filled In Yet");
          break;
        case CategoryChoice::kDeleted:
          Tell(ctx, "Transaction Category Is Deleted");
          break;
      }
    }
  }

  // Line 4: the summary category, offered from the transaction category.
  bool SummaryLine(bool fromCategory) {
    const TransCatRecord* c = Category();
    const int offered = fromCategory && c ? c->SummaryNumber() : v.summaryNo;
    const int col = FieldCol(kSummaryLabel);
    // The summary category offered, with its name, from the first: a new
    // category's, not the one the line held.
    ShowSummaryOf(offered);
    for (;;) {
      NumberResult r =
          offered > 0 ? EditWhole(ctx, kSummaryLine.row, col, kSummaryLine.width, offered, "##")
                      : EnterWholeEntry(ctx, kSummaryLine.row, col, kSummaryLine.width);
      if (ctx.escape) {
        ShowSummary();
        return false;
      }
      const int n = static_cast<int>(r.value);
      switch (CheckSummaryChoice(n, tables.summary)) {
        case SummaryChoice::kOk: {
          const bool wasPayment = IsPayment();
          v.summaryNo = n;
          if (wasPayment != IsPayment()) v.comment.clear();
          ShowSummary();
          ShowComment();
          return true;
        }
        case SummaryChoice::kOutOfRange:
          Tell(ctx, "Summary Category Out of Range");
          break;
        case SummaryChoice::kIncomeSide:
          if (c && IsIncomeSide(c->SummaryNumber()))
            Tell(ctx, "Change This Category's Summary in Category Maintenance");
          else
            Tell(ctx, "Summary Categories 2 to 5 Are Kept by the Program");
          break;
        case SummaryChoice::kUndefined:
          ShowNotice(ctx, "SUMMARY CATEGORY NOT DEFINED!  Key to CONTINUE...");
          break;
      }
    }
  }

  // Quantity, amount and sales tax are typed positive: the summary
  // category gives the stored sign, and a "-" typed is refused. The notice
  // stands on row 1 while the line is asked again, and goes when the line
  // is answered: it waits for no key, so every key typed after the "-" goes
  // to the line. Money
  // (toCents) is taken to the cent as typed, so that the tax offered is that
  // of the amount stored. A value the field cannot show is refused, offered
  // or typed: the billing could not take it.
  bool Decimal(const Line& line, std::string_view label, double offered, double& value,
               bool toCents) {
    constexpr std::string_view kPositive =
        "Amounts Are Entered Positive: Use a Payment or Credit Category";
    for (bool standing = false;;) {
      NumberResult r =
          EditDecimal(ctx, line.row, FieldCol(label), line.width, offered, kAmountMask);
      if (standing) {
        EraseStandingNotice(ctx, kPositive);
        standing = false;
      }
      if (ctx.escape) {
        ShowAmount(line, label, value);
        return false;
      }
      if (r.minusTyped) {
        ShowStandingNotice(ctx, kPositive);
        standing = true;
        continue;
      }
      if (r.value < 0) {
        Tell(ctx, "Amount Cannot Be Negative");
        continue;
      }
      const double taken = toCents ? RoundToCents(r.value) : r.value;
      if (FormatMask(taken, kAmountMask).front() == '%') {
        Tell(ctx, "Too Large: At Most 999999.99");
        continue;
      }
      value = taken;
      ShowAmount(line, label, value);
      return true;
    }
  }

  // Line 5.
  bool Quantity() {
    return Decimal(kQuantityLine, kQuantityLabel, changing ? v.quantity : 1, v.quantity, false);
  }

  // Line 6: offered from the category's factor and the quantity.
  bool Amount(bool fromCategory) {
    const TransCatRecord* c = Category();
    const double offered = fromCategory ? OfferedAmount(c ? c->FACTOR : 1.0, v.quantity) : v.amount;
    return Decimal(kAmountLine, kAmountLabel, offered, v.amount, true);
  }

  // Line 7: only where sales tax applies; elsewhere it is 0.
  bool SalesTax(bool byRule) {
    // Setting 0 here clears a tax left from before the customer, category or summary changed. It
    // returns true so that EnterAll goes on to the description.
    if (!Taxed()) {
      v.salesTax = 0;
      ShowAmount(kTaxLine, kTaxLabel, v.salesTax);
      return true;
    }
    // With byRule the tax is worked out again from the present amount, categories and customer;
    // otherwise the tax already held is offered. Either way the operator can type over it.
    const double offered = byRule ? SalesTaxFor(v.amount, v.summaryNo, Category(), *customer,
                                                ctx.settings.record.TAXRATE)
                                  : v.salesTax;
    return Decimal(kTaxLine, kTaxLabel, offered, v.salesTax, true);
  }

  // Line 8: offered the category's title (fromCategory), else as it is.
  bool Description(bool fromCategory) {
    const TransCatRecord* c = Category();
    const std::string offered = fromCategory && c ? TrimRight(c->TITLE) : v.descr;
    std::string d =
        EditMarked(ctx, kDescrLine.row, FieldCol(kDescrLabel), kDescrLine.width, offered);
    if (ctx.escape) {
      Show(kDescrLine, kDescrLabel, v.descr);
      return false;
    }
    v.descr = d;
    Show(kDescrLine, kDescrLabel, v.descr);
    return true;
  }

  // Line 9: the comment, or for a payment its check number (digits).
  bool Comment() {
    ShowComment();
    const int col = FieldCol(CommentLabel());
    const int width = IsPayment() ? kCheckWidth : kCommentLine.width;
    for (;;) {
      std::string c = EditMarked(ctx, kCommentLine.row, col, width, v.comment);
      if (ctx.escape) {
        ShowComment();
        return false;
      }
      if (IsPayment() && c.find_first_not_of("0123456789") != std::string::npos) {
        Tell(ctx, "A Check Number Is Digits Only");
        continue;
      }
      v.comment = c;
      ShowComment();
      return true;
    }
  }

  // Every line of a new transaction in turn; false after Escape.
  bool EnterAll() {
    return Customer() && Date() && CategoryLine() && SummaryLine(true) && Quantity() &&
           Amount(true) && SalesTax(true) && Description(true) && Comment();
  }

  // One line of a transaction being changed, with the lines that follow
  // from it; false when the operator left the line with Escape.
  bool ChangeLine(int line) {
    bool changed = false;
    switch (line) {
      case 1:
        changed = Customer();
        break;
      case 2:
        changed = Date();
        break;
      case 3:
        changed = CategoryLine() && SummaryLine(true) && Amount(true);
        break;
      case 4: {
        const bool wasPayment = IsPayment();
        changed = SummaryLine(false);
        if (changed && wasPayment != IsPayment()) Comment();
        break;
      }
      case 5:
        changed = Quantity() && Amount(true);
        break;
      case 6:
        changed = Amount(false);
        break;
      case 7:
        if (!Taxed()) {
          Tell(ctx, "No Sales Tax on This Transaction");
          return false;
        }
        return SalesTax(false);
      case 8:
        changed = Description(false);
        break;
      case 9:
        changed = Comment();
        break;
      default:
        return false;
    }
    // Sales tax follows the customer, the category, the summary category
    // and the amount.
    if (changed && line != 2 && line != 8 && line != 9) SalesTax(true);
    // A new category brings its title as the description.
    if (changed && line == 3) Description(true);
    return changed;
  }
};

// How the operator left "Line to Change (0 = DONE): ".
enum class LinesEnd { kDone, kDelete, kEscape };

// "Line to Change (0 = DONE): " below the box, with the hint above it: a
// line number changes that line and what follows from it; "D" (where
// deleteOffered) asks for the deletion; 0 is done. changed tells whether
// any line was changed.
LinesEnd ChangeLines(Context& ctx, Editor& ed, bool deleteOffered, bool& changed) {
  for (;;) {
    UseText(ctx);
    ctx.con.PrintAt(kHintRow, kPromptCol, std::string(80 - kPromptCol, ' '));
    ctx.con.PrintAt(kHintRow, kPromptCol,
                    deleteOffered ? "D = Delete This Transaction   ESC = Abandon the Changes"
                                  : "ESC = Abandon This Transaction");
    ClearPrompt(ctx);
    const std::string prompt = "Line to Change (0 = DONE): ";
    ctx.con.PrintAt(kPromptRow, kPromptCol, prompt);
    ctx.con.Locate(kPromptRow, kPromptCol + static_cast<int>(prompt.size()));
    ctx.con.ShowCursor(true);
    std::string a = EditTextAtCursor(ctx, 1, "0");
    const bool escaped = ctx.escape;
    if (escaped || a == "0" || (deleteOffered && (a == "D" || a == "d"))) {
      ctx.con.PrintAt(kHintRow, kPromptCol, std::string(80 - kPromptCol, ' '));
      ClearPrompt(ctx);
      if (escaped) return LinesEnd::kEscape;
      return a == "0" ? LinesEnd::kDone : LinesEnd::kDelete;
    }
    if (a.size() == 1 && a[0] >= '1' && a[0] <= '9') {
      ClearPrompt(ctx);
      if (ed.ChangeLine(a[0] - '0')) changed = true;
    }
  }
}

void EditUnposted(Context& ctx, Editor& ed, const PickResult& file, int n,
                  const TransactionRecord& loaded) {
  bool changed = false;
  for (;;) {
    const LinesEnd end = ChangeLines(ctx, ed, true, changed);
    if (end == LinesEnd::kEscape) return;
    if (end == LinesEnd::kDone) {
      if (!changed) return;
      std::optional<bool> save =
          AskYesNo(ctx, kPromptRow, kPromptCol, "Save This Transaction (Y or N): ", "Y");
      if (!save || !*save) return;
      TransactionRecord t = MakeTransaction(ed.v);
      t.TRANSID = loaded.TRANSID;
      t.POSTED = loaded.POSTED;
      t.BILLED = loaded.BILLED;
      t.DELETED = loaded.DELETED;
      if (!RewriteTransaction(ctx.fs, file.fullName, n, t))
        Tell(ctx, "The Transaction Could Not Be Saved");
      return;
    }
    std::optional<bool> del =
        AskYesNo(ctx, kPromptRow, kPromptCol, "Delete This Transaction (Y or N): ", "N");
    if (!del || !*del) continue;
    TransactionRecord t = loaded;
    t.DELETED = "0";
    if (!RewriteTransaction(ctx.fs, file.fullName, n, t))
      Tell(ctx, "The Transaction Could Not Be Marked Deleted");
    return;
  }
}

// The date of the last billing that stands (YYMMDD, "" when none); nullopt
// after a notice when BILLING.HST is there but cannot be read.
std::optional<std::string> LastBillingDate(Context& ctx) {
  HistoryRead h = ReadBillingHistory(ctx.fs, ctx.settings.dataPrefix);
  if (!h.ok) {
    Tell(ctx, h.error);
    return std::nullopt;
  }
  std::optional<HistoryEntry> last = h.history.LastBilling();
  return last ? last->date : std::string();
}

// Why a reversal cannot be made, in the words of the settings.
std::string Problem(const Context& ctx, const ReversalResult& r) {
  if (r.status == ReversalStatus::kRefused)
    return "Cannot reverse: " + RefusalWords(ctx, r.refusal);
  return ReversalProblem(r);
}

void OfferReversal(Context& ctx, const PickResult& file, int n) {
  const std::string& prefix = ctx.settings.dataPrefix;
  // Checked before the question, so the operator is not asked to confirm a reversal that would be
  // refused.
  ReversalResult check = CheckReversal(ctx.fs, prefix, file.fullName, n);
  if (!check) {
    Tell(ctx, Problem(ctx, check));
    return;
  }
  ClearPrompt(ctx);
  std::optional<bool> reverse =
      AskYesNo(ctx, kPromptRow, kPromptCol, "Reverse This Transaction (Y or N): ", "N");
  if (!reverse || !*reverse) return;
  const char format = ctx.settings.dateFormat;
  // Today's date goes through the screen format and back to obtain the stored form that the
  // reversal is given.
  std::optional<std::string> today = StoredDate(TodayText(ctx.clock.Today(), format), format);
  ReversalResult r =
      ReverseTransaction(ctx.fs, prefix, file.fullName, n, today.value_or(""), format);
  // An unfinished change is dealt with ahead of the ordinary failure message below.
  if (r.pending) EndAfterUnfinishedChange(ctx, r.error);
  if (!r) {
    Tell(ctx, Problem(ctx, r));
    return;
  }
  Tell(ctx, "Reversed by Record " + std::to_string(r.record));
}

// "Record Number (ENTER for List): " below the box: a record of the file;
// Enter with nothing typed lists the file's transactions to choose from
// (redraw draws the screen again after the list). 0 after 0 or Escape.
int AskRecordNumber(Context& ctx, const std::string& fullName, int count,
                    const std::function<void()>& redraw) {
  for (;;) {
    ClearPrompt(ctx);
    const std::string prompt = "Record Number (ENTER for List): ";
    ctx.con.PrintAt(kPromptRow, kPromptCol, prompt);
    NumberResult r =
        EnterWholeEntry(ctx, kPromptRow, kPromptCol + static_cast<int>(prompt.size()), 5);
    if (ctx.escape) return 0;
    if (r.text.empty()) {
      const int n = ChooseTransaction(ctx, fullName, count);  // the newest highlighted
      redraw();
      if (n > 0) return n;
      continue;
    }
    if (r.value == 0) return 0;
    if (r.value >= 1 && r.value <= count) return static_cast<int>(r.value);
    Tell(ctx, "RECORD NOT ON FILE");
  }
}

}  // namespace

void EnterTransactions(Context& ctx, EntryMemory& memory) {
  std::optional<std::string> lastBilling = LastBillingDate(ctx);
  if (!lastBilling) return;
  std::optional<PickResult> file = PickTransactionFile(ctx, true);
  if (!file) return;
  std::optional<EntryTables> tables = LoadEntryTables(ctx);
  if (!tables) return;
  const std::string name = BareFileName(file->fullName);
  for (int count = file->count;;) {
    if (count >= kMaxRecords) {
      Tell(ctx, name + " Is Full (32767 Transactions)");
      return;
    }
    EntryValues fresh;
    fresh.date = memory.lastDate;
    Editor ed{ctx,
              *tables,
              false,
              *lastBilling,
              fresh,
              std::nullopt,
              "ENTER TRANSACTIONS",
              name + "  Transaction " + std::to_string(count + 1)};
    DrawTransactionScreen(ctx, ed.title);
    ShowInfo(ctx, ed.info);
    if (!ed.EnterAll()) return;
    // N: the lines can be changed, as on the change screen; Escape there
    // abandons the transaction.
    ed.changing = true;
    bool abandoned = false;
    for (;;) {
      std::optional<bool> save =
          AskYesNo(ctx, kPromptRow, kPromptCol, "Save This Transaction (Y or N): ", "Y");
      if (!save) return;
      if (*save) break;
      bool changed = false;
      if (ChangeLines(ctx, ed, false, changed) == LinesEnd::kEscape) {
        abandoned = true;
        break;
      }
    }
    if (abandoned) continue;
    AppendResult r = AppendTransaction(ctx.fs, file->fullName, MakeTransaction(ed.v));
    if (!r) {
      Tell(ctx, AppendProblem(r, file->fullName));
      return;
    }
    memory.lastDate = ed.v.date;
    count = r.record;
  }
}

void ChangeTransactions(Context& ctx) {
  std::optional<std::string> lastBilling = LastBillingDate(ctx);
  if (!lastBilling) return;
  std::optional<PickResult> file = PickTransactionFile(ctx, false);
  if (!file) return;
  std::optional<EntryTables> tables = LoadEntryTables(ctx);
  if (!tables) return;
  const std::string name = BareFileName(file->fullName);
  TransactionFile trn(ctx.fs, file->fullName);
  for (;;) {
    // A reversal adds a record: the count is taken anew each time.
    CountResult count = trn.Count();
    if (!count.ok()) {
      Tell(ctx, CountProblem(count, name));
      return;
    }
    const std::string info = name + "  " + std::to_string(count.count) + " Transactions";
    auto draw = [&ctx, &info] {
      DrawTransactionScreen(ctx, kChangeTitle);
      ShowInfo(ctx, info);
    };
    draw();
    const int n = AskRecordNumber(ctx, file->fullName, count.count, draw);
    if (n == 0) return;
    std::optional<TransactionRecord> t = trn.Read(n);
    if (!t) {
      Tell(ctx, "The Transaction Cannot Be Read");
      continue;
    }
    Editor ed{ctx,
              *tables,
              true,
              *lastBilling,
              EntryValuesOf(*t),
              std::nullopt,
              std::string(kChangeTitle),
              name + "  Record " + std::to_string(n) + "  " + StatusText(*t)};
    if (std::optional<FoundCustomer> c = FindCustomer(ctx, t->TID)) ed.customer = c->customer;
    ed.ShowAll();
    ShowInfo(ctx, ed.info);
    if (t->DELETED == "0") {
      Tell(ctx, "This Transaction Is Deleted");
    } else if (t->POSTED == "0") {
      OfferReversal(ctx, *file, n);
    } else {
      EditUnposted(ctx, ed, *file, n, *t);
    }
  }
}

}  // namespace relk
