#include "customers/lookup.h"

#include <algorithm>

#include "common/codec.h"
#include "common/customer_file.h"
#include "common/screen.h"
#include "customers/customer_editor.h"
#include "customers/customer_order.h"
#include "customers/customer_screen.h"
#include "customers/master_file.h"

namespace relk {
namespace {

constexpr int kListCol = 2;
constexpr int kSearchRow = 23;
constexpr std::string_view kSearchPrompt = "Search: ";

void Place(std::string& line, size_t at, std::string_view text, size_t width) {
  for (size_t i = 0; i < width && i < text.size() && at + i < line.size(); ++i)
    line[at + i] = text[i];
}

// The selection bar: text on the highlight colour, reversed in monochrome
// where the highlight is black.
void UseSelection(Context& ctx) {
  if (ctx.colours.monochrome)
    ctx.con.Color(0, 7);
  else
    ctx.con.Color(ctx.colours.text, ctx.colours.highlight);
}

void DrawFrame(Context& ctx) {
  StartScreen(ctx, ctx.colours.heading);
  PrintCentred(ctx, 1, "LOOK UP " + ctx.settings.idTitle + "S");
  std::string head(77, ' ');
  Place(head, 0, ctx.settings.idTitle, 12);
  Place(head, 13, "NAME", 4);
  Place(head, 44, "CITY", 4);
  Place(head, 68, "TOTAL", 5);
  Place(head, 74, "I", 1);
  Place(head, 76, "X", 1);
  ctx.con.PrintAt(2, kListCol, head);
  UseBox(ctx);
  ctx.con.PrintAt(3, kListCol, std::string(77, '-'));
  UseText(ctx);
  PrintCentred(ctx, 25, "PgUp PgDn arrows: move   type: search   ENTER: change   ESC: exit");
}

void DrawPage(Context& ctx, const RecordSet& customers, const ListView& v) {
  for (int i = 0; i < kListRows; ++i) {
    const int n = v.top + i;
    const int row = kListTop + i;
    std::string line(77, ' ');
    if (n >= 1 && n <= v.count) line = ListLine(customers.Get(n));
    if (n == v.selected)
      UseSelection(ctx);
    else
      UseText(ctx);
    ctx.con.PrintAt(row, kListCol, line);
  }
  if (v.count == 0) {
    UseText(ctx);
    ctx.con.PrintAt(kListTop, kListCol, "No " + ctx.settings.idTitleLower + "s on file");
  }
  UseHeading(ctx);
}

void DrawSearch(Context& ctx, const std::string& text) {
  UseHeading(ctx);
  ctx.con.PrintAt(kSearchRow, kListCol, std::string(78, ' '));
  ctx.con.PrintAt(kSearchRow, kListCol, kSearchPrompt);
  UseText(ctx);
  ctx.con.Print(text);
  ctx.con.ShowCursor(true);
  UseHeading(ctx);
}

}  // namespace

std::string ListLine(std::string_view record) {
  CustomerRecord r = DecodeCustomer(record);
  std::string line(77, ' ');
  Place(line, 0, r.TID, 12);
  Place(line, 13, r.NAME, 30);
  Place(line, 44, r.CITY, 20);
  // The total ends in column 73 of the line; a longer text reaches left.
  std::string total = AmountText(CustomerTotal(r), kMoneyMask);
  size_t end = 73;
  size_t at = total.size() < end ? end - total.size() : 0;
  Place(line, at, total, total.size());
  if (r.IsInactive()) line[74] = 'I';
  if (r.IsExempt()) line[76] = 'X';
  return line;
}

int SearchCustomers(const RecordSet& customers, std::string_view text) {
  const std::string prefix = CustomerKey(ToUpper(text));
  if (prefix.empty()) return 0;
  const int count = customers.Count();
  for (int n = 1; n <= count; ++n)
    if (CustomerKeyAt(customers, n).starts_with(prefix)) return n;
  const std::string part = ToUpper(text);
  for (int n = 1; n <= count; ++n)
    if (ToUpper(CustomerNameOf(customers.Get(n))).find(part) != std::string::npos) return n;
  return 0;
}

void ListView::Select(int n) {
  if (count == 0) return;
  selected = std::clamp(n, 1, count);
  if (selected < top) top = selected;
  if (selected >= top + kListRows) top = selected - kListRows + 1;
}

void ListView::PageDown() {
  if (count == 0) return;
  int lastTop = std::max(1, count - kListRows + 1);
  top = std::min(top + kListRows, lastTop);
  Select(selected + kListRows);
}

void ListView::PageUp() {
  if (count == 0) return;
  top = std::max(1, top - kListRows);
  Select(selected - kListRows);
}

int LookUpCustomer(Context& ctx, const RecordSet& customers, int start) {
  ListView v(customers.Count());
  v.Select(start);
  std::string search;
  DrawFrame(ctx);
  for (;;) {
    DrawPage(ctx, customers, v);
    DrawSearch(ctx, search);
    Key k = WaitKey(ctx);
    if (ctx.escape) return 0;
    const unsigned char c = k.empty() ? 0 : static_cast<unsigned char>(k[0]);
    if (c == keys::kEnterChar) {
      if (v.selected > 0) return v.selected;
    } else if (c == keys::kBackspaceChar) {
      if (!search.empty()) search.pop_back();
    } else if (c >= 32 && c <= 126) {
      if (search.size() < 30) {
        search.push_back(static_cast<char>(c));
        int hit = SearchCustomers(customers, search);
        if (hit > 0) {
          v.Select(hit);
        } else {
          // The highlight stays where it was, and so does the search: the
          // character that found nothing is taken back.
          const std::string tried = search;
          search.pop_back();
          ShowNotice(ctx, "No " + ctx.settings.idTitleCapitalised + " Matches " + tried +
                              " ... key to CONTINUE");
          DrawFrame(ctx);
        }
      }
    } else if (k == keys::kDown) {
      v.Down();
    } else if (k == keys::kUp) {
      v.Up();
    } else if (k == keys::kPgDn) {
      v.PageDown();
    } else if (k == keys::kPgUp) {
      v.PageUp();
    } else if (k == keys::kHome) {
      v.Home();
    } else if (k == keys::kEnd) {
      v.End();
    }
    if (c == 0) search.clear();  // moving starts a new search
  }
}

void LookUpCustomers(Context& ctx) {
  int start = 1;
  for (;;) {
    MasterFile m = ReadMasterFile(ctx);
    if (!m.usable()) {
      ShowMessage(ctx, MasterProblem(m));
      return;
    }
    int n = LookUpCustomer(ctx, m.records, start);
    if (n == 0) return;
    ChangeCustomer(ctx, n, std::string(m.records.Get(n)));
    start = n;
  }
}

}  // namespace relk
