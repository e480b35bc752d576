/*
 * Runs a full-screen list as a loop: draw the page, wait for one key, apply it, until Enter or
 * Escape ends it. A ListView holds the position, and every move ends in its Select, which keeps
 * the selected item on the page that DrawPage prints. The search text lives in ChooseFromList;
 * each character typed is added to it and the whole text is searched again.
 */
#include "common/choice_list.h"

#include <algorithm>

#include "common/screen.h"

namespace relk {
namespace {

constexpr int kListCol = 2;
constexpr int kSearchRow = 23;
constexpr std::string_view kSearchPrompt = "Search: ";
constexpr size_t kLineWidth = 77;
constexpr size_t kLongestSearch = 30;

// The selection bar: text on the highlight colour, reversed in monochrome
// where the highlight is black.
void UseSelection(Context& ctx) {
  if (ctx.colours.monochrome)
    ctx.con.Color(0, 7);
  else
    ctx.con.Color(ctx.colours.text, ctx.colours.highlight);
}

// Cuts or pads to 77 columns, so that a printed line covers all of the one before it.
std::string Fitted(std::string text) {
  text.resize(kLineWidth, ' ');
  return text;
}

void DrawFrame(Context& ctx, const ChoiceList& list) {
  StartScreen(ctx, ctx.colours.heading);
  PrintCentred(ctx, 1, list.title);
  ctx.con.PrintAt(2, kListCol, Fitted(list.head));
  UseBox(ctx);
  ctx.con.PrintAt(3, kListCol, std::string(kLineWidth, '-'));
  UseText(ctx);
  PrintCentred(ctx, 25, list.footer);
  if (!list.search && !list.note.empty()) ctx.con.PrintAt(kSearchRow, kListCol, list.note);
}

void DrawPage(Context& ctx, const ChoiceList& list, const ListView& v) {
  for (int i = 0; i < kListRows; ++i) {
    const int n = v.top + i;
    std::string line(kLineWidth, ' ');
    if (n >= 1 && n <= v.count) line = Fitted(list.line(n));
    if (n == v.selected)
      UseSelection(ctx);
    else
      UseText(ctx);
    ctx.con.PrintAt(kListTop + i, kListCol, line);
  }
  if (v.count == 0) {
    UseText(ctx);
    ctx.con.PrintAt(kListTop, kListCol, list.empty);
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

void ListView::Select(int n) {
  // With count 0 the bounds below would be 1 and 0, which std::clamp does not allow; selected
  // stays 0.
  if (count == 0) return;
  selected = std::clamp(n, 1, count);
  if (selected < top) top = selected;
  // From top 1, choosing item 19 gives top 2, which puts it on the last of the 18 rows.
  if (selected >= top + kListRows) top = selected - kListRows + 1;
}

void ListView::PageDown() {
  if (count == 0) return;
  // The last page stays full: with 40 items lastTop is 23, so from top 19 the page moves to 23,
  // not 37.
  int lastTop = std::max(1, count - kListRows + 1);
  top = std::min(top + kListRows, lastTop);
  Select(selected + kListRows);
}

void ListView::PageUp() {
  if (count == 0) return;
  top = std::max(1, top - kListRows);
  Select(selected - kListRows);
}

int ChooseFromList(Context& ctx, const ChoiceList& list, int start) {
  ListView v(list.count);
  v.Select(start);
  std::string search;
  DrawFrame(ctx, list);
  for (;;) {
    DrawPage(ctx, list, v);
    if (list.search)
      DrawSearch(ctx, search);
    else
      ctx.con.ShowCursor(false);
    Key k = WaitKey(ctx);
    if (ctx.escape) return 0;
    const unsigned char c = k.empty() ? 0 : static_cast<unsigned char>(k[0]);
    if (c == keys::kEnterChar) {
      // In an empty list selected is 0, so Enter does nothing and the loop goes on.
      if (v.selected > 0) return v.selected;
    } else if (c == keys::kBackspaceChar) {
      if (!search.empty()) search.pop_back();
    } else if (c >= 32 && c <= 126) {
      if (list.search && search.size() < kLongestSearch) {
        search.push_back(static_cast<char>(c));
        int hit = list.search(search);
        if (hit > 0) {
          v.Select(hit);
        } else {
          // The highlight stays where it was, and so does the search: the
          // character that found nothing is taken back.
          const std::string tried = search;
          search.pop_back();
          // A list that sets search needs noMatch too, since calling an empty std::function
          // throws.
          ShowNotice(ctx, list.noMatch(tried) + " ... key to CONTINUE");
          // The loop repaints just the page and the search row, so the frame is drawn again after
          // the notice.
          DrawFrame(ctx, list);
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

}  // namespace relk
