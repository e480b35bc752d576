#include "utility/labels.h"

#include <algorithm>
#include <optional>

#include "common/codec.h"
#include "common/editor.h"
#include "common/file_names.h"
#include "common/numbers.h"
#include "common/picker.h"
#include "common/screen.h"
#include "common/system_file.h"
#include "utility/functions.h"

namespace relk {

std::array<std::string, 4> LabelLines(const CustomerRecord& c) {
  // Five working lines; L1 (the name as stored) never moves.
  std::array<std::string, 6> l;
  l[1] = c.NAME;
  l[2] = TrimBlanks(c.ADDR1);
  l[3] = TrimBlanks(c.ADDR2);
  l[4] = TrimBlanks(c.CITY) + ", " + TrimBlanks(c.STATE);
  l[5] = "";
  if (!l[2].empty() && !l[3].empty() && l[2].size() + l[3].size() < 30) {
    l[2] += ", " + l[3];
    l[3].clear();
  }
  for (int p = 4; p >= 2; --p) {
    if (!l[p].empty()) continue;
    for (int q = p; q < 5; ++q) l[q] = l[q + 1];
  }
  std::string zip = TrimBlanks(c.ZIP);
  std::string last = TrimBlanks(l[4]);
  if (last.empty()) {
    last = std::string(15, ' ') + zip;
  } else {
    if (last.size() < 15) last.insert(0, 15 - last.size(), ' ');
    last += "  " + zip;
  }
  return {l[1], l[2], l[3], last};
}

std::string LabelKey(std::string_view id) {
  return PadTo(RemoveBlanks(id), 12);
}

bool Selected(const CustomerRecord& c, LabelSelection s) {
  switch (s) {
    case LabelSelection::kAll:
      return true;
    case LabelSelection::kActive:
      return c.IsActive();
    case LabelSelection::kInactive:
      return c.IsInactive();
    case LabelSelection::kPastDue:
      return c.IsPastDue();
  }
  return false;
}

std::string LabelBaseName(LabelSelection s, std::string_view idTitle) {
  switch (s) {
    case LabelSelection::kAll:
      return std::string(idTitle);
    case LabelSelection::kActive:
      return "ACTIVE";
    case LabelSelection::kInactive:
      return "INACTIVE";
    case LabelSelection::kPastDue:
      return "PAST-DUE";
  }
  return "";
}

std::vector<std::vector<std::string>> SplitLabels(std::string_view bytes) {
  std::vector<std::vector<std::string>> labels;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    std::string line(bytes.substr(at, end == std::string_view::npos ? end : end - at));
    at = end == std::string_view::npos ? bytes.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (labels.empty() || labels.back().size() == 4) labels.emplace_back();
    labels.back().push_back(std::move(line));
  }
  return labels;
}

namespace {

constexpr char kCrLf[] = "\r\n";

// The box of both menus of this function: its columns follow the width of
// a reference text.
void DrawLabelMenu(Context& ctx, std::string_view title, const std::vector<std::string>& items,
                   int bottom, std::string_view reference) {
  double n = static_cast<double>(reference.size());
  int left = static_cast<int>(RoundHalfEven(38 - n / 2));
  int right = static_cast<int>(RoundHalfEven(n / 2 + 41));
  StartScreen(ctx, ctx.colours.box);
  DrawBlockBox(ctx, 8, bottom, left, right);
  UseHeading(ctx);
  PrintCentred(ctx, 7, title);
  for (size_t i = 0; i < items.size(); ++i) {
    ctx.con.PrintAt(10 + static_cast<int>(i), left + 2, items[i]);
  }
}

// Asks at the menu's prompt until the answer lies between "1" and last;
// "0" (the default) or Escape give nullopt.
std::optional<int> MenuAnswer(Context& ctx, int row, int col, std::string_view prompt, char last) {
  for (;;) {
    UseHeading(ctx);
    ctx.con.PrintAt(row, col, prompt);
    ctx.con.ShowCursor(true);
    std::string answer = EditTextAtCursor(ctx, 1, "0");
    if (ctx.escape || answer == "0") return std::nullopt;
    if (answer >= "1" && answer <= std::string(1, last)) return answer[0] - '0';
  }
}

void CentredLine(Context& ctx, int row, std::string_view text) {
  UseHeading(ctx);
  PrintCentred(ctx, row, text);
  ctx.con.ShowCursor(true);
}

// A message on a cleared screen that waits for a key.
void Message(Context& ctx, std::string_view text) {
  StartScreen(ctx, ctx.colours.heading);
  CentredLine(ctx, 7, text);
  WaitKey(ctx);
}

void PrintLine(Context& ctx, std::string_view text, bool& failed) {
  if (!ctx.printer.Write(std::string(text) + kCrLf)) failed = true;
}

// Six printer lines: the label's lines (empty ones where a short last label
// has none) and two empty lines.
void PrintLabel(Context& ctx, const std::vector<std::string>& lines, bool& failed) {
  for (size_t i = 0; i < 4; ++i) PrintLine(ctx, i < lines.size() ? lines[i] : "", failed);
  PrintLine(ctx, "", failed);
  PrintLine(ctx, "", failed);
}

void EndPrintRun(Context& ctx, bool failed) {
  if (!ctx.printer.EndRun()) failed = true;
  if (!failed) return;
  StartScreen(ctx, ctx.colours.heading);
  CentredLine(ctx, 7, "The printer did not take all the lines.  Key to CONTINUE ...");
  PrintPrinterReason(ctx, 8);
  WaitKey(ctx);
}

// "Align labels and hit key when READY ... "; false on Escape.
bool AlignLabels(Context& ctx) {
  StartScreen(ctx, ctx.colours.heading);
  CentredLine(ctx, 7, "Align labels and hit key when READY ... ");
  WaitKey(ctx);
  return !ctx.escape;
}

void PrintMailingLabels(Context& ctx) {
  for (;;) {
    StartScreen(ctx, ctx.colours.heading);
    std::optional<PickResult> pick = PickDataFile(ctx, picks::LabelFile());
    if (!pick) return;
    for (bool picked = true; picked;) {
      StartScreen(ctx, ctx.colours.heading);
      CentredLine(ctx, 7, "Do you want to print a test mask (Y or N): ");
      std::string answer = ToUpper(EditTextAtCursor(ctx, 1, "N"));
      if (ctx.escape) return;
      if (answer != "Y" && answer != "N") continue;
      if (!AlignLabels(ctx)) {
        picked = false;  // back to the file name
        continue;
      }
      bool failed = false;
      if (answer == "Y") {
        PrintLabel(ctx, std::vector<std::string>(4, std::string(30, 'X')), failed);
        EndPrintRun(ctx, failed);
        continue;
      }
      StartScreen(ctx, ctx.colours.heading);
      CentredLine(ctx, 7, "Printing Mailing Labels ... Please Wait");
      ctx.con.Refresh();  // seen while the labels print
      std::optional<std::string> bytes = ctx.fs.ReadAll(pick->fullName);
      if (!bytes) {
        Message(ctx, pick->fullName + " could not be read.  Key to CONTINUE ...");
        return;
      }
      for (const auto& label : SplitLabels(*bytes)) PrintLabel(ctx, label, failed);
      EndPrintRun(ctx, failed);
      return;
    }
  }
}

struct Range {
  std::string start;
  std::string end;
};

// Reads one bound at (row, 10); nullopt on Escape. The answer is shown in
// capitals and taken as an ID key.
std::optional<std::string> RangeBound(Context& ctx, int row, std::string_view prompt,
                                      std::string_view defaultId) {
  UseHeading(ctx);
  ctx.con.PrintAt(row, 10, prompt);
  ctx.con.ShowCursor(true);
  int col = ctx.con.Col();
  std::string answer = ToUpper(EditTextAtCursor(ctx, 12, defaultId));
  if (ctx.escape) return std::nullopt;
  ShowField(ctx, row, col, 12, answer);
  return LabelKey(answer);
}

enum class MakeOutcome { kBackToLabelMenu, kBackToUtilityMenu };

MakeOutcome MakeMailingLabelFile(Context& ctx) {
  const SystemSettings& s = ctx.settings;
  const std::string& title = s.idTitleCapitalised;
  for (;;) {
    DrawLabelMenu(
        ctx, "SELECT MAILING LABEL OPTION",
        {"0 - Exit To Previous Menu", "1 - All " + title + "s", "2 - Active " + title + "s",
         "3 - Inactive " + title + "s", "4 - Past Due " + title + "s"},
        16, "0 - Exit To Previous Menu");
    std::optional<int> option = MenuAnswer(ctx, 17, 32, "Option (ESC to EXIT): ", '4');
    if (!option) return MakeOutcome::kBackToLabelMenu;
    auto selection = static_cast<LabelSelection>(*option);
    // The file of all customers is named after the ID title; a title that
    // cannot name a file in the data folder (a damaged RELK.SYS) makes none.
    if (selection == LabelSelection::kAll && !IsSafeNamePart(s.idTitle)) {
      Message(ctx, std::string(kUnsafeTitleMessage) + ".  Key to CONTINUE ...");
      return MakeOutcome::kBackToLabelMenu;
    }

    CustomerFile customers(ctx.fs, s.DataFile(kCustomerFileName));
    CountResult count = customers.Count();
    if (count.state == FileState::kMissing) {
      Message(ctx, "No " + s.idTitleLower + " file found ... key to CONTINUE ");
      return MakeOutcome::kBackToUtilityMenu;
    }
    if (!count.ok()) {
      Message(ctx, CountProblem(count, customers.Records().Name()) + ".  Key to CONTINUE ...");
      return MakeOutcome::kBackToLabelMenu;
    }
    // The file is in ID order: its first and last records hold the lowest
    // and the highest ID. An empty file offers empty bounds.
    std::string lowest, highest;
    if (count.count > 0) {
      std::optional<CustomerRecord> first = customers.Read(1);
      std::optional<CustomerRecord> last = customers.Read(count.count);
      if (!first || !last) {
        Message(ctx, customers.Records().Name() + " could not be read.  Key to CONTINUE ...");
        return MakeOutcome::kBackToLabelMenu;
      }
      lowest = first->TID;
      highest = last->TID;
    }

    StartScreen(ctx, ctx.colours.heading);
    std::optional<std::string> start = RangeBound(ctx, 7, "Starting " + title + ": ", lowest);
    if (!start) continue;
    std::optional<std::string> end = RangeBound(ctx, 8, "Ending " + title + ": ", highest);
    if (!end) continue;
    // The range can only narrow what the file holds.
    Range range{std::max(*start, LabelKey(lowest)), std::min(*end, LabelKey(highest))};

    StartScreen(ctx, ctx.colours.heading);
    CentredLine(ctx, 7, "Creating Mailing Label File");
    std::string labelFile = s.DataFile(LabelBaseName(selection, s.idTitle) + ".LBL");

    std::string content;
    for (int n = 1; n <= count.count; ++n) {
      std::optional<CustomerRecord> c = customers.Read(n);
      if (!c) {
        Message(ctx, customers.Records().Name() + " could not be read.  Key to CONTINUE ...");
        return MakeOutcome::kBackToLabelMenu;
      }
      std::string key = LabelKey(c->TID);
      if (key < range.start || key > range.end || !Selected(*c, selection)) continue;
      for (const std::string& line : LabelLines(*c)) content += line + kCrLf;
    }
    // The new file replaces the old one in one step; with nobody selected
    // the old one is removed and none is made.
    if (!content.empty()) {
      if (!ctx.fs.ReplaceWhole(labelFile, content)) {
        Message(ctx, labelFile + " could not be written.  Key to CONTINUE ...");
      }
    } else if (ctx.fs.Exists(labelFile) && !ctx.fs.Remove(labelFile)) {
      Message(ctx, "The old " + labelFile + " could not be deleted.  Key to CONTINUE ...");
    }
    return MakeOutcome::kBackToLabelMenu;
  }
}

}  // namespace

void MailingLabels(Context& ctx) {
  for (;;) {
    LoadSystemFile(ctx);
    DrawLabelMenu(
        ctx, "MAILING LABEL MENU",
        {"0 - Exit to Utility Menu", "1 - Print Mailing Labels", "2 - Make Mailing Label File"}, 14,
        "2 - Make Mailing Label File");
    std::optional<int> option = MenuAnswer(ctx, 15, 30, "Command: ", '2');
    if (!option) return;
    if (*option == 1) {
      PrintMailingLabels(ctx);
    } else if (MakeMailingLabelFile(ctx) == MakeOutcome::kBackToUtilityMenu) {
      return;
    }
  }
}

}  // namespace relk
