// A list to choose one line from: a title on row 1, the column heads on
// row 2, one line an item from row 4 down, a screen page at a time, moved
// with Page Up / Page Down, Home, End and the arrow keys; Enter takes the
// highlighted item, Escape leaves without one. Where the list has a search,
// typed text moves the highlight to the item it finds.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/context.h"

namespace relk {

inline constexpr int kListRows = 18;  // lines on one page
inline constexpr int kListTop = 4;    // row of the first

// Which items a page shows and which one is chosen.
struct ListView {
  int count = 0;
  int top = 1;       // item on the first line
  int selected = 1;  // 0 when the list is empty
  explicit ListView(int count) : count(count), selected(count > 0 ? 1 : 0) {}
  void Down() { Select(selected + 1); }
  void Up() { Select(selected - 1); }
  void PageDown();
  void PageUp();
  void Home() { Select(1); }
  void End() { Select(count); }
  // Chooses item n (kept within the list) and moves the page to show it.
  void Select(int n);
};

struct ChoiceList {
  std::string title;   // centred on row 1
  std::string head;    // row 2 from column 2
  std::string footer;  // centred on row 25
  std::string note;    // on row 23 of a list without a search
  std::string empty;   // on the first line when there are no items
  int count = 0;
  std::function<std::string(int)> line;  // item n (1..count), up to 77 characters
  // The item a search text finds, 0 when none; without it typing does
  // nothing.
  std::function<int(std::string_view)> search;
  // The notice for a search that finds nothing, given the text tried
  // (" ... key to CONTINUE" is added).
  std::function<std::string(std::string_view)> noMatch;
};

// The item chosen with Enter (1..count), 0 after Escape; start is the item
// highlighted first.
int ChooseFromList(Context& ctx, const ChoiceList& list, int start = 1);

}  // namespace relk
