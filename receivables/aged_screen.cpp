/*
 * Asks for a date and an output, loads the aged receivables for that date and sends them to the
 * screen, the printer or a CSV file. AgedReceivablesScreen drives the sequence; both questions
 * come before the load, so Escape at either one leaves without reading data. Screen and printer
 * share the same row and heading builders, which keeps their columns alike, while the file takes
 * its content from AgedCsv. The print path builds the whole report as bytes first and then hands
 * it over in one piece.
 */
#include "receivables/aged_screen.h"

#include <optional>
#include <vector>

#include "common/codec.h"
#include "common/editor.h"
#include "common/marked_field.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "receivables/accounting.h"
#include "receivables/screen_support.h"

namespace relk {
namespace {

constexpr std::string_view kTitle = "AGED RECEIVABLES";
constexpr std::string_view kAmountMask = "######.##";
constexpr int kCol = 5;
constexpr int kDateRow = 6;
constexpr int kOutputRow = 8;
constexpr int kAskRow = 10;
constexpr int kPageLines = 56;  // lines of a printed page, its heading included
constexpr int kListTop = 6;     // the screen's list
constexpr int kListBottom = 23;

// Control bytes (a form feed in a name would break the page) as blanks,
// cut to width, trailing blanks off.
std::string Shown(std::string_view text, size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  for (char& c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) c = ' ';
  }
  return TrimRight(s);
}

// One blank plus the nine places of the mask make a column ten wide, the width AgedHeadingText
// aligns its titles to.
std::string Field(double v) {
  return " " + FormatMask(v, kAmountMask);
}

std::string TotalsText(const AgedReceivables& r) {
  return AgedRowText("TOTAL", "", r.totals);
}

// Adds "s" for every count but 1, so countWord must be given in the singular.
std::string CountText(const AgedReceivables& r, std::string_view countWord) {
  return std::to_string(r.lines.size()) + " " + std::string(countWord) +
         (r.lines.size() == 1 ? "" : "s");
}

std::string HeadingTitle(std::string_view asOfShown) {
  return std::string(kTitle) + " AS OF " + std::string(asOfShown);
}

// "As of Date: ": a real calendar date; the stored date (YYMMDD), nullopt
// after Escape.
std::optional<std::string> AskAsOfDate(Context& ctx) {
  const char format = ctx.settings.dateFormat;
  const std::string prompt = "As of Date: ";
  // The prompt is 12 characters long, so the field starts at column 17, straight after it.
  const int field = kCol + static_cast<int>(prompt.size());
  std::string shown = TodayText(ctx.clock.Today(), format);
  for (;;) {
    UseHeading(ctx);
    ctx.con.PrintAt(kDateRow, kCol, prompt);
    const std::string typed = TrimBlanks(EditMarked(ctx, kDateRow, field, 8, shown));
    // Escape is tested before the text is judged, so leaving never brings up the refusal message.
    if (ctx.escape) return std::nullopt;
    std::optional<std::string> date = StoredDate(typed, format);
    if (date) {
      ShowField(ctx, kDateRow, field, 8, DateText(*date, format));
      return date;
    }
    Refuse(ctx, "Not a Valid Date");
    // The refused text is offered again, so that it can be corrected rather than typed anew.
    shown = typed;
  }
}

// "Output to Printer, Screen or File (P, S or F): "; nullopt after Escape.
std::optional<char> AskOutput(Context& ctx) {
  const std::string prompt = "Output to Printer, Screen or File (P, S or F): ";
  // Any answer other than P, S or F simply asks again, with S offered each time; lower case is
  // accepted.
  for (;;) {
    UseHeading(ctx);
    ctx.con.PrintAt(kOutputRow, kCol, prompt);
    const std::string a = ToUpper(
        TrimBlanks(EditMarked(ctx, kOutputRow, kCol + static_cast<int>(prompt.size()), 1, "S")));
    if (ctx.escape) return std::nullopt;
    if (a == "P" || a == "S" || a == "F") return a[0];
  }
}

void ShowOnScreen(Context& ctx, const AgedReceivables& r, std::string_view asOfShown) {
  StartTitledScreen(ctx, HeadingTitle(asOfShown));
  ctx.con.PrintAt(4, 1, AgedHeadingText(ctx.settings.idTitle));
  PagedList list(kListTop, kListBottom);
  std::vector<std::string> lines;
  lines.reserve(r.lines.size() + 3);
  for (const AgedLine& l : r.lines) lines.push_back(AgedRowText(l.id, l.name, l.ageing));
  // The blank line, totals and count go into the same list as the customers, so paging treats them
  // like other rows. These are the three extra places reserved above.
  lines.emplace_back();
  lines.push_back(TotalsText(r));
  lines.push_back(CountText(r, ctx.settings.idTitleCapitalised));
  for (const std::string& line : lines) {
    const std::optional<int> row = list.NextRow(ctx);
    // Having no next row ends the display at once, without the closing pause.
    if (!row) return;
    UseText(ctx);
    ctx.con.PrintAt(*row, 1, line);
  }
  PauseLine(ctx, "Key to CONTINUE ...");
}

void WriteFile(Context& ctx, const AgedReceivables& r) {
  const std::string bare = AgedCsvName(r.asOf);
  // The bare name is for messages; the name from DataFile is the one handed to the file system.
  const std::string name = ctx.settings.DataFile(bare);
  if (ctx.fs.Present(name)) {
    std::optional<bool> replace =
        AskYesNo(ctx, kAskRow, kCol, bare + " Exists. Replace It (Y or N): ", "N");
    // Escape and "N" both leave the existing file untouched, and "N" is the answer offered.
    if (!replace || !*replace) return;
  }
  if (!ctx.fs.ReplaceWhole(name, AgedCsv(r))) {
    Tell(ctx, bare + " Could Not Be Written: " + ctx.fs.LastError());
    return;
  }
  Tell(ctx, bare + " Written: " + CountText(r, ctx.settings.idTitleCapitalised));
}

}  // namespace

std::string AgedRowText(std::string_view id, std::string_view name, const Ageing& a) {
  std::string s = PadTo(Shown(id, 12), 12) + " " + PadTo(Shown(name, 16), 16);
  for (size_t c = 0; c < kAgeColumns; ++c) s += Field(a.Amount(c));
  return s + Field(a.Total());
}

std::string AgedHeadingText(std::string_view idTitle) {
  std::string s = PadTo(Shown(idTitle, 12), 12) + " " + PadTo("NAME", 16);
  // Titles are set flush right over their amounts: "CURRENT" gets three blanks before it. A title
  // longer than ten characters would make the unsigned subtraction wrap around.
  for (std::string_view h : {"CURRENT", "31-60", "61-90", "OVER 90", "TOTAL"})
    s += std::string(10 - h.size(), ' ') + std::string(h);
  return s;
}

// Lays the report out through four small helpers that share out, line and page. A row goes through
// detail, which starts a page when needed, and text lines end up in put, the only place that
// counts them. Form feeds are appended directly and are not counted.
std::string AgedPrintBytes(const AgedReceivables& r, std::string_view company,
                           std::string_view today, std::string_view asOfShown,
                           std::string_view idTitle, std::string_view countWord) {
  std::string out;
  out.reserve((r.lines.size() + 64) * 82);
  int line = 0;  // lines of the page so far; 0: a new page is due
  int page = 0;
  auto put = [&](std::string_view text) {
    out += TrimRight(text);
    out += "\r\n";
    ++line;
  };
  auto centred = [](std::string s, std::string_view text) {
    // CentreColumn counts from 1 and the string from 0, hence the subtraction; the lower limit of
    // 1 keeps the position from going negative.
    const size_t at = static_cast<size_t>(std::max(CentreColumn(text), 1) - 1);
    if (s.size() < at + 1) s.resize(at + 1, ' ');
    // Only as many characters as s still has are overwritten, and the string grows by the rest of
    // the text.
    s.replace(at, std::min(text.size(), s.size() - at), text);
    return s;
  };
  auto heading = [&] {
    ++page;
    // The count restarts before the seven heading lines, which count towards the 56 and so leave
    // 49 for rows.
    line = 0;
    put("");
    put(centred("", HeadingTitle(asOfShown)));
    // Today's date starts in column 5 and the company is centred on the same line, which is then
    // padded to 64 so that "Page" begins in column 65.
    std::string dates = centred(PadTo("", 4) + std::string(today), Shown(company, 30));
    dates = PadTo(dates, 64) + "Page " + FormatMask(page, "##");
    put(dates);
    put("");
    put("");
    put(AgedHeadingText(idTitle));
    put("");
  };
  auto detail = [&](const std::string& text, int linesAfter) {
    // linesAfter includes the line about to be printed. With 1, a row still fits when 55 lines are
    // used and moves to a new page at 56.
    if (line == 0 || line + linesAfter > kPageLines) {
      // The first page gets no form feed before it. Later pages get one here and the last gets its
      // own at the end, so each page is ended exactly once.
      if (line > 0) out += '\f';
      heading();
    }
    put(text);
  };
  for (const AgedLine& l : r.lines) detail(AgedRowText(l.id, l.name, l.ageing), 1);
  // The totals and the count stay together on the last page.
  detail("", 3);
  put(TotalsText(r));
  put(CountText(r, countWord));
  out += '\f';
  return out;
}

void AgedReceivablesScreen(Context& ctx) {
  StartTitledScreen(ctx, kTitle);
  std::optional<std::string> asOf = AskAsOfDate(ctx);
  if (!asOf) return;
  std::optional<char> output = AskOutput(ctx);
  if (!output) return;
  AgedReceivables r = LoadAgedReceivables(ctx.fs, ctx.settings.dataPrefix, *asOf);
  // A failed load is reported apart from an empty result, which is no error and produces no
  // output.
  if (!r.ok) {
    Tell(ctx, r.error);
    return;
  }
  const char format = ctx.settings.dateFormat;
  const std::string asOfShown = DateText(*asOf, format);
  if (r.lines.empty()) {
    Tell(ctx, "Nothing Owed or Owing at " + asOfShown);
    return;
  }
  switch (*output) {
    case 'S':
      ShowOnScreen(ctx, r, asOfShown);
      return;
    case 'F':
      WriteFile(ctx, r);
      return;
    // AskOutput returns only P, S or F, so what remains here is the printer.
    default: {
      const std::string bytes =
          AgedPrintBytes(r, ctx.settings.companyName, TodayText(ctx.clock.Today(), format),
                         asOfShown, ctx.settings.idTitle, ctx.settings.idTitleCapitalised);
      (void)PrintBytes(ctx, bytes, "PRINTING AGED RECEIVABLES",
                       "The Printer Did Not Take the Aged Receivables");
      return;
    }
  }
}

}  // namespace relk
