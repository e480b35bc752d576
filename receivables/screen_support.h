// What the receivables screens share: the titled screen, labelled values
// and lists a screen at a time, opening a transaction file (with the
// repair of a torn append), yes/no questions, looking a customer up by ID
// at an ID prompt, the tables entry checks answers against, and sending
// print lines to the printer stream.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/context.h"
#include "common/customer_file.h"
#include "common/picker.h"
#include "common/summary_file.h"
#include "common/transaction_file.h"
#include "common/transcat_file.h"
#include "receivables/posting.h"

namespace relk {

// A cleared screen with the title centred on row 2, left in the heading
// colour.
void StartTitledScreen(Context& ctx, std::string_view title);

// A label at (row, col) in the heading colour and the value after it in the
// text colour.
void ShowLabelled(Context& ctx, int row, int col, std::string_view label, std::string_view value);

// A figure in its mask, widened by as many digits as it needs where the
// mask is too narrow for it (never the mask's "%" of a figure that does not
// fit). A value that is not a number or infinite has no digits: it keeps
// the mask's "%" form.
std::string FigureText(double value, std::string_view mask);

// A list shown from row top down to row bottom, a screen at a time.
class PagedList {
 public:
  PagedList(int top, int bottom) : top_(top), bottom_(bottom), row_(top) {}
  // The row for the next line. Past the bottom, "Key to CONTINUE ..." waits
  // first and the rows from top to the end of the screen are cleared;
  // nullopt after Escape at that pause.
  std::optional<int> NextRow(Context& ctx);

 private:
  int top_;
  int bottom_;
  int row_;
};

// "Name of Transaction Data File (ENTER for Directory): ". When the file's
// length is not a whole number of records (an append cut short), the
// partial record is cut off and the operator told so before anything else.
// The count is that of the whole records. nullopt after Escape or a file
// that cannot be repaired (after a notice).
std::optional<PickResult> PickTransactionFile(Context& ctx, bool missingAllowed);
// The same for a file that must be there already (the billing's period
// file): a name not on file is told as "NAME.TRN Does Not Exist" and asked
// again; nothing is created.
std::optional<PickResult> PickExistingTransactionFile(Context& ctx);

// A prompt at (row, col) answered with "Y" or "N" (width 1): true for "Y"
// or "y". nullopt after Escape.
std::optional<bool> AskYesNo(Context& ctx, int row, int col, std::string_view prompt,
                             std::string_view defaultAnswer);

// The notice convention of the program: the text and " ... key to
// CONTINUE".
void Tell(Context& ctx, std::string_view text);

// A refusal after which the same question is asked again: the text as a
// row-1 notice (" ... key to CONTINUE"), cut to fit the row; the caller then
// draws its screen again. Messages on a cleared screen (Tell's long form)
// are for what ends a function.
void Refuse(Context& ctx, std::string_view text);

// A change of several files that was made but stopped part way (the
// commit's journal is in place): says so, waits for a key and ends the
// program; the next program that locks the data folder finishes the change.
[[noreturn]] void EndAfterUnfinishedChange(Context& ctx, std::string_view error);

// A refused transaction's reason, with the ID title of the settings where it
// names the account holder.
std::string RefusalWords(const Context& ctx, Refusal refusal);

struct FoundCustomer {
  int record = 0;
  CustomerRecord customer;
};
// The customer with the ID (blanks and case ignored), read from CUSTOMER.MAS.
std::optional<FoundCustomer> FindCustomer(Context& ctx, std::string_view id);

// The ID prompt: "<Title> ID: " at (row, col) with the ID field after it.
// An unknown ID is told and asked again; an inactive customer is told and
// "Use this <title> anyway (Y or N): " asked at (questionRow, questionCol)
// (questionRow 0: an inactive customer is taken without a question).
// nullopt after Escape; an empty answer is nullopt too, unless afterList is
// given: then it opens the look-up list of CUSTOMER.MAS (common/
// customer_list.h), starting at defaultId's customer. Enter there takes
// the highlighted customer (an inactive one with the same question),
// Escape goes back to the prompt; either way afterList first draws the
// caller's screen again.
std::optional<FoundCustomer> AskCustomer(Context& ctx, int row, int col, std::string_view defaultId,
                                         int questionRow, int questionCol,
                                         const std::function<void()>& afterList = {});
// "<Title> ID: " with the ID title of the settings.
std::string IdPrompt(const Context& ctx);

// TRANS.CAT and SUMMARY.CAT as entry checks answers against them.
struct EntryTables {
  std::vector<TransCatRecord> categories;  // category n at n - 1
  SummaryTable summary{};
  int CategoryCount() const { return static_cast<int>(categories.size()); }
  const TransCatRecord* Category(int n) const {
    return n >= 1 && n <= CategoryCount() ? &categories[static_cast<size_t>(n) - 1] : nullptr;
  }
};
// nullopt after a notice when TRANS.CAT is there but cannot be read or is
// damaged; a missing TRANS.CAT has no categories.
std::optional<EntryTables> LoadEntryTables(Context& ctx);

// "Align Paper and press key when ready ...", the progress message, then the
// lines to the printer stream (CR LF after each, a form feed at the end).
// A printer that refuses the bytes is told in a notice.
enum class Printed { kPrinted, kAbandoned, kRefused };
Printed PrintLines(Context& ctx, const std::vector<std::string>& lines, std::string_view progress);
// The same for bytes that are ready as they stand, sent unchanged; a
// printer that refuses them is told with the refusal text.
Printed PrintBytes(Context& ctx, std::string_view bytes, std::string_view progress,
                   std::string_view refusal);

}  // namespace relk
