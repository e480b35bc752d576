/*
 * Builds the list from which a transaction category is picked. The live category numbers are
 * gathered into a vector first, and a row of the list is a position in that vector, not a category
 * number, so the chooser converts on the way in and on the way out. The text of a row is made on
 * request from the entry tables.
 */
#include "receivables/category_list.h"

#include <algorithm>
#include <cstdio>

#include "common/choice_list.h"
#include "common/codec.h"
#include "common/numbers.h"
#include "receivables/accounting.h"

namespace relk {
namespace {

constexpr std::string_view kFactorMask = "#####.####";

// Summary numbers count from 1 and the table from 0. A number out of range, or a name starting
// with a zero byte, gives "".
std::string SummaryName(const EntryTables& tables, int summaryNo) {
  if (summaryNo < 1 || summaryNo > kSummaryCount) return "";
  std::string name = TrimRight(tables.summary[static_cast<size_t>(summaryNo) - 1].SUMNAME);
  if (!name.empty() && static_cast<unsigned char>(name[0]) == 0) name.clear();
  return name;
}

}  // namespace

std::vector<int> LiveCategories(const EntryTables& tables) {
  std::vector<int> live;
  for (int n = 1; n <= tables.CategoryCount(); ++n)
    if (CheckCategoryChoice(n, tables.CategoryCount(), tables.Category(n)) == CategoryChoice::kOk)
      live.push_back(n);
  return live;
}

std::string CategoryLine(const EntryTables& tables, int n) {
  const TransCatRecord* c = tables.Category(n);
  if (!c) return "";
  char number[8];
  std::snprintf(number, sizeof number, "%5d", n);
  const int summaryNo = c->SummaryNumber();
  char summary[4];
  std::snprintf(summary, sizeof summary, "%2d", summaryNo);
  std::string factor = AmountText(c->FACTOR, kFactorMask);
  // Right-aligned to the ten characters of the mask: after 5 + 2 + 30 + 2 columns the factor fills
  // columns 40 to 49 and ends under the heading's FACTOR.
  if (factor.size() < kFactorMask.size()) factor.insert(0, kFactorMask.size() - factor.size(), ' ');
  return std::string(number) + "  " + PadTo(TrimRight(c->TITLE), 30) + "  " + factor + "   " +
         summary + " " + SummaryName(tables, summaryNo);
}

int ChooseCategory(Context& ctx, const EntryTables& tables, int current) {
  const std::vector<int> live = LiveCategories(tables);
  const auto at = std::find(live.begin(), live.end(), current);
  // Rows count from 1. With live categories 2, 5 and 9, current 5 starts at row 2, and a current
  // that is not live starts at row 1.
  const int start = at == live.end() ? 1 : static_cast<int>(at - live.begin()) + 1;
  ChoiceList list{
      .title = "TRANSACTION CATEGORIES",
      .head = "   NO  TITLE" + std::string(31, ' ') + "FACTOR   SUMMARY CATEGORY",
      .footer = "PgUp PgDn arrows: move   ENTER: take   ESC: back",
      .note = {},
      .empty = "No Transaction Categories on File",
      .count = static_cast<int>(live.size()),
      .line = [&](int i) { return CategoryLine(tables, live[static_cast<size_t>(i) - 1]); },
      .search = {},
      .noMatch = {},
  };
  const int chosen = ChooseFromList(ctx, list, start);
  return chosen == 0 ? 0 : live[static_cast<size_t>(chosen) - 1];
}

}  // namespace relk
