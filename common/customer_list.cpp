/*
 * Lays customers out as fixed lines of 77 cells and finds one from typed text. The heading and the
 * lines are filled through the same placing helper at matching offsets, so a column moved in one
 * has to move in the other. Records are numbered from 1, which leaves 0 free to mean that none was
 * found.
 */
#include "common/customer_list.h"

#include "common/codec.h"
#include "common/customer_file.h"
#include "common/numbers.h"

namespace relk {
namespace {

constexpr std::string_view kTotalMask = "#####.##";

// Copying stops at the width, at the end of the text or at the end of the line, whichever comes
// first, so the line never grows and unfilled cells stay blank.
void Place(std::string& line, size_t at, std::string_view text, size_t width) {
  for (size_t i = 0; i < width && i < text.size() && at + i < line.size(); ++i)
    line[at + i] = text[i];
}

std::string Head(const Context& ctx) {
  std::string head(77, ' ');
  Place(head, 0, ctx.settings.idTitle, 12);
  Place(head, 13, "NAME", 4);
  Place(head, 44, "CITY", 4);
  Place(head, 68, "TOTAL", 5);
  Place(head, 74, "I", 1);
  Place(head, 76, "X", 1);
  return head;
}

}  // namespace

std::string ListLine(std::string_view record) {
  CustomerRecord r = DecodeCustomer(record);
  std::string line(77, ' ');
  Place(line, 0, r.TID, 12);
  Place(line, 13, r.NAME, 30);
  Place(line, 44, r.CITY, 20);
  // The total ends in column 73 of the line; a longer text reaches left.
  std::string total = AmountText(r.OwedSum(), kTotalMask);
  // One past the last cell of the total: 8 characters start at 65 and fill 65 to 72. Ten would
  // start at 63, the last cell of the city.
  size_t end = 73;
  size_t at = total.size() < end ? end - total.size() : 0;
  Place(line, at, total, total.size());
  if (r.IsInactive()) line[74] = 'I';
  if (r.IsExempt()) line[76] = 'X';
  return line;
}

int SearchCustomers(const RecordSet& customers, std::string_view text) {
  // The key of an ID is the ID without its blanks, as CUSTOMER.MAS is
  // ordered by.
  const std::string prefix = RemoveBlanks(ToUpper(text));
  // Every ID starts with an empty prefix, so blank text would otherwise find record 1.
  if (prefix.empty()) return 0;
  const int count = customers.Count();
  for (int n = 1; n <= count; ++n)
    if (RemoveBlanks(CustomerIdOf(customers.Get(n))).starts_with(prefix)) return n;
  // The name is searched with the text's blanks kept, and only after no ID in the whole file
  // matched.
  const std::string part = ToUpper(text);
  for (int n = 1; n <= count; ++n)
    if (ToUpper(CustomerNameOf(customers.Get(n))).find(part) != std::string::npos) return n;
  return 0;
}

int LookUpCustomer(Context& ctx, const RecordSet& customers, int start,
                   std::string_view enterMeans) {
  ChoiceList list{
      .title = "LOOK UP " + ctx.settings.idTitle + "S",
      .head = Head(ctx),
      .footer = "PgUp PgDn arrows: move   type: search   ENTER: " + std::string(enterMeans) +
                "   ESC: exit",
      .note = {},
      .empty = "No " + ctx.settings.idTitleLower + "s on file",
      .count = customers.Count(),
      .line = [&customers](int n) { return ListLine(customers.Get(n)); },
      .search = [&customers](std::string_view text) { return SearchCustomers(customers, text); },
      .noMatch =
          [&ctx](std::string_view tried) {
            return "No " + ctx.settings.idTitleCapitalised + " Matches " + std::string(tried);
          },
  };
  return ChooseFromList(ctx, list, start);
}

}  // namespace relk
