/*
 * Asks for the bounds within which a report prints. Each question starts from the full range and
 * lets the operator narrow it; the two numbered screens repeat a line prompt until 0 is answered
 * and paint the values again after each change. Escape at a line prompt or an ID prompt gives up
 * the whole question, while in a field of a numbered screen it only leaves the old value. That is
 * why ctx.escape is read right after each edit.
 */
#include "main/print_ranges.h"

#include "common/codec.h"
#include "common/editor.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "common/summary_file.h"

namespace relk {
namespace {

constexpr size_t kIdWidth = 12;
constexpr std::string_view kNumberMask = "####";

// An ID as typed, in the stored form: capitals, blank-padded or cut to 12.
std::string StoredId(std::string_view typed) {
  return PadTo(ToUpper(typed), kIdWidth);
}

// A whole number typed into a "####" field: the new value, or nullopt when
// the field was left with Escape.
std::optional<int> EditNumberField(Context& ctx, int row, int col, int current) {
  NumberResult r = EditWhole(ctx, row, col, 4, current, kNumberMask);
  if (ctx.escape) return std::nullopt;
  return static_cast<int>(RoundHalfEven(r.value));
}

// The line prompt of a range screen; nullopt on Escape, else the answer.
std::optional<std::string> AskLine(Context& ctx, int row, int col, std::string_view prompt) {
  UseHeading(ctx);
  ctx.con.Locate(row, col);
  ctx.con.ShowCursor(true);
  ctx.con.Print(prompt);
  std::string answer = EditTextAtCursor(ctx, 1, "0");
  if (ctx.escape) return std::nullopt;
  return answer;
}

}  // namespace

// Padding all three makes trailing blanks irrelevant: AB and AB followed by blanks become the same
// 12 characters, where a plain comparison puts the shorter one first. Both ends belong to the
// range.
bool IdInRange(std::string_view id, std::string_view start, std::string_view end) {
  std::string i = PadTo(id, kIdWidth);
  return PadTo(start, kIdWidth) <= i && i <= PadTo(end, kIdWidth);
}

std::optional<PrintRanges> TransactionRangeScreen(Context& ctx, const ReportContext& rc,
                                                  int recordCount) {
  PrintRanges r{
      1, recordCount,     PadTo(rc.firstId, kIdWidth), PadTo(rc.lastId, kIdWidth), 1, kSummaryCount,
      1, rc.categoryCount};
  // The file's own first and last ID are kept as outer limits while r changes.
  const std::string firstId = r.startId;
  const std::string lastId = r.endId;
  const std::string& title = ctx.settings.idTitleCapitalised;

  constexpr int kC = 21;
  StartScreen(ctx, ctx.colours.box);
  DrawBlockBox(ctx, 6, 17, kC - 2, kC + 40);
  UseHeading(ctx);
  const std::string heading = "SELECT TRANSACTION PRINT RANGES";
  PrintCentred(ctx, 5, heading);
  const std::string labels[8] = {"1 - Starting Record No: ",
                                 "2 - Ending Record No: ",
                                 "3 - Starting " + title + ": ",
                                 "4 - Ending " + title + ": ",
                                 "5 - Starting Summary Category: ",
                                 "6 - Ending Summary Category: ",
                                 "7 - Starting Transaction Category: ",
                                 "8 - Ending Transaction Category: "};
  for (int i = 0; i < 8; ++i) ctx.con.PrintAt(8 + i, kC, labels[i]);
  const int v = kC + static_cast<int>(labels[6].size());  // 56
  // 12 characters from column 48 and 4 digits from column 56 both end in column 59.
  const int idCol = v - 8;

  // Painting all the values on each round also puts the old one back where an entry was dropped.
  for (;;) {
    UseText(ctx);
    ctx.con.PrintAt(8, v, FormatMask(r.startRecord, kNumberMask));
    ctx.con.PrintAt(9, v, FormatMask(r.endRecord, kNumberMask));
    ctx.con.PrintAt(10, idCol, r.startId);
    ctx.con.PrintAt(11, idCol, r.endId);
    ctx.con.PrintAt(12, v, FormatMask(r.startSummary, kNumberMask));
    ctx.con.PrintAt(13, v, FormatMask(r.endSummary, kNumberMask));
    ctx.con.PrintAt(14, v, FormatMask(r.startCategory, kNumberMask));
    ctx.con.PrintAt(15, v, FormatMask(r.endCategory, kNumberMask));

    std::string answer;
    for (;;) {
      std::optional<std::string> a = AskLine(ctx, 18, kC + 4, "Line to Change (0 = DONE): ");
      if (!a) return std::nullopt;
      answer = *a;
      if (answer == "0") return r;
      // A blank or empty answer sorts below 1 and is asked again.
      if (answer >= "1" && answer <= "8") break;
    }

    const int line = answer[0] - '0';
    const int row = line + 7;
    if (line == 3 || line == 4) {
      std::string typed = EditText(ctx, row, idCol, 12, line == 3 ? r.startId : r.endId);
      if (ctx.escape) continue;
      std::string id = StoredId(typed);
      // The start must lie between the file's first ID and the current end, and the end between
      // the current start and the last ID, so an accepted entry never puts the start after the
      // end.
      if (line == 3 && firstId <= id && id <= r.endId) r.startId = id;
      if (line == 4 && r.startId <= id && id <= lastId) r.endId = id;
      continue;
    }

    // The numeric lines: the value, its accepted range.
    struct Bound {
      int* value;
      int low, high;
    };
    Bound b{};
    switch (line) {
      case 1:
        b = {&r.startRecord, 1, r.endRecord};
        break;
      case 2:
        b = {&r.endRecord, r.startRecord, recordCount};
        break;
      case 5:
        b = {&r.startSummary, 1, r.endSummary};
        break;
      case 6:
        b = {&r.endSummary, r.startSummary, kSummaryCount};
        break;
      case 7:
        b = {&r.startCategory, 1, r.endCategory};
        break;
      default:
        b = {&r.endCategory, r.startCategory, rc.categoryCount};
        break;
    }
    std::optional<int> n = EditNumberField(ctx, row, v, *b.value);
    if (n && *n >= b.low && *n <= b.high) *b.value = *n;  // outside: dropped
  }
}

std::optional<std::pair<int, int>> CategoryRangeScreen(Context& ctx, const ReportContext& rc) {
  const int count = rc.categoryCount;
  int start = 1;
  int end = count;
  UseHeading(ctx);
  ctx.con.TextMode();
  const std::string heading = "SELECT TRANSACTION CATEGORY PRINT RANGE";
  PrintCentred(ctx, 7, heading);
  const std::string first = "1 - Starting Transaction Category";
  // The text has 33 characters: 37 - 16.5 = 20.5 is rounded to 20, and with two blanks the number
  // lands in column 20 + 35 = 55, where it is edited below. The second label is padded to 35 as
  // well.
  const int c = static_cast<int>(RoundHalfEven(37 - static_cast<double>(first.size()) / 2));

  for (;;) {
    UseHeading(ctx);
    ctx.con.PrintAt(9, c, first + "  ");
    UseText(ctx);
    ctx.con.Print(FormatMask(start, kNumberMask));
    UseHeading(ctx);
    ctx.con.PrintAt(10, c, "2 - Ending Transaction Category    ");
    UseText(ctx);
    ctx.con.Print(FormatMask(end, kNumberMask));

    std::string answer;
    for (;;) {
      std::optional<std::string> a = AskLine(ctx, 12, c + 4, "(Line to Change (0 = DONE): ");
      if (!a) return std::nullopt;
      answer = *a;
      if (answer == "0") return std::pair{start, end};
      if (answer >= "0" && answer <= "2") break;
    }

    const bool isStart = answer == "1";
    std::optional<int> n = EditNumberField(ctx, isStart ? 9 : 10, 55, isStart ? start : end);
    if (!n) continue;
    (isStart ? start : end) = *n;
    // Values outside the file's categories are corrected, in this order.
    if (start < 1) start = 1;
    // The start is settled first because the end is then lifted to it: with 10 to 40, an end of 5
    // becomes 10, and a start of 30 over an end of 20 gives 30 to 30. With no categories both
    // become 0.
    if (start > count) start = count;
    if (end > count) end = count;
    if (end < start) end = start;
  }
}

std::optional<std::pair<std::string, std::string>> IdRangePrompts(Context& ctx,
                                                                  const ReportContext& rc) {
  const std::string firstId = PadTo(rc.firstId, kIdWidth);
  const std::string lastId = PadTo(rc.lastId, kIdWidth);
  std::string start = firstId;
  std::string end = lastId;
  const std::string& title = ctx.settings.idTitleCapitalised;

  UseHeading(ctx);
  ctx.con.TextMode();
  // One prompt: the answer in capitals and the stored 12-character form.
  auto ask = [&](int row, const std::string& prompt,
                 const std::string& current) -> std::optional<std::string> {
    UseHeading(ctx);
    ctx.con.Locate(row, 10);
    ctx.con.ShowCursor(true);
    ctx.con.Print(prompt);
    // The column after the prompt is kept so that ShowField can put the capitals over the text as
    // typed.
    const int col = ctx.con.Col();
    std::string typed = EditTextAtCursor(ctx, 12, current);
    if (ctx.escape) return std::nullopt;
    std::string upper = ToUpper(typed);
    ShowField(ctx, row, col, 12, upper);
    return PadTo(upper, kIdWidth);
  };

  std::optional<std::string> s = ask(7, "Starting " + title + ": ", start);
  if (!s) return std::nullopt;
  if (*s > firstId) start = *s;  // only narrows the file's own range
  std::optional<std::string> e = ask(8, "Ending " + title + ": ", end);
  if (!e) return std::nullopt;
  if (*e < lastId) end = *e;
  // The two IDs are not compared with each other; a start of M with an end of C gives a range that
  // holds no ID, and the listing is empty.
  return std::pair{start, end};
}

}  // namespace relk
