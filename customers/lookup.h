// The look-up list: one customer a line, a screen page at a time, moved
// with Page Up / Page Down and the arrow keys; typed text searches (an ID
// prefix first, then a part of the name).
#pragma once

#include <string>
#include <string_view>

#include "common/context.h"
#include "common/record_file.h"

namespace relk {

inline constexpr int kListRows = 18;  // customer lines on one page
inline constexpr int kListTop = 4;    // row of the first

// A customer's line: ID, name, city, total owed with "#####.##", "I" for an
// inactive and "X" for an exempt customer; 77 characters.
std::string ListLine(std::string_view record);

// The record a search text finds: the first whose key starts with the text
// (capitals, blanks removed), else the first whose name holds the text
// (letters of either case); 0 when none does.
int SearchCustomers(const RecordSet& customers, std::string_view text);

// Which records a page shows and which one is chosen.
struct ListView {
  int count = 0;
  int top = 1;       // record on the first line
  int selected = 1;  // 0 when the list is empty
  explicit ListView(int count) : count(count), selected(count > 0 ? 1 : 0) {}
  void Down() { Select(selected + 1); }
  void Up() { Select(selected - 1); }
  void PageDown();
  void PageUp();
  void Home() { Select(1); }
  void End() { Select(count); }
  // Chooses record n (kept within the list) and moves the page to show it.
  void Select(int n);
};

// The list over these records; the record chosen with Enter, 0 on Escape.
int LookUpCustomer(Context& ctx, const RecordSet& customers, int start = 1);
// Option 3: the list; Enter opens the customer in change, and the list
// comes back after it; Escape returns to the menu.
void LookUpCustomers(Context& ctx);

}  // namespace relk
