/*
 * Carries report text to the printer or the screen and divides it into pages. ReportWriter shows
 * pieces on the screen at once, while the printer gets finished lines, collected in pending_ and
 * written in blocks. ReportPage counts lines on top of it: BeginItem is called before an item and
 * EndItem, with its line count, after it. A break sets the count to 0, which makes the next
 * BeginItem print a header.
 */
#include "main/report_output.h"

#include "common/editor.h"
#include "common/screen.h"

namespace relk {

std::optional<Destination> ChooseDestination(Context& ctx) {
  for (;;) {
    ctx.con.TextMode();
    ctx.con.Locate(7, 10);
    ctx.con.ShowCursor(true);
    ctx.con.Print("Output to Printer or Screen (P or S): ");
    std::string answer = ToUpper(EditTextAtCursor(ctx, 1, "P"));
    if (ctx.escape) return std::nullopt;
    if (answer == "P" || answer == "S") {
      ctx.con.TextMode();
      return answer == "S" ? Destination::kScreen : Destination::kPrinter;
    }
  }
}

ReportWriter::ReportWriter(Context& ctx, Destination dest) : ctx_(ctx), dest_(dest) {}

// A report left early by return still has its last lines sent and its run closed; ended_ keeps
// this from happening twice.
ReportWriter::~ReportWriter() {
  EndRun();
}

namespace {
constexpr size_t kPrinterBlock = 64 * 1024;
}  // namespace

void ReportWriter::Send(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= kPrinterBlock) Flush();
}

void ReportWriter::Flush() {
  if (pending_.empty()) return;
  // A failed block is dropped, not tried again, and the flag stays set so that the failure can be
  // shown at the end.
  if (!ctx_.printer.Write(pending_)) printerFailed_ = true;
  pending_.clear();
}

void ReportWriter::EndRun() {
  if (!ToPrinter() || ended_) return;
  Flush();
  if (!ctx_.printer.EndRun()) printerFailed_ = true;
  ended_ = true;
}

namespace {

// One row up: rows 2 to 25 move to rows 1 to 24 with their colours, and
// row 25 is cleared in the current colours.
void ScrollUp(Console& con) {
  const int fg = con.Foreground();
  const int bg = con.Background();
  for (int r = 2; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const Cell cell = con.At(r, c);
      // The low four bits are the foreground, bits 4 to 6 the background, and bit 7 is passed as
      // 16 added to the foreground: 0x9F becomes colour 31 on 1.
      con.Color((cell.attr & 0x0F) | ((cell.attr & 0x80) ? 16 : 0), (cell.attr >> 4) & 0x07);
      con.PrintAt(r - 1, c, std::string(1, static_cast<char>(cell.ch)));
    }
  }
  con.Color(fg, bg);
  con.PrintAt(kRows, 1, std::string(kCols, ' '));
}

}  // namespace

void ReportWriter::KeepOnScreen() {
  if (ToPrinter()) return;
  // Scrolling waits until something more is written, so ending a line on row 25 leaves the full
  // screen standing.
  for (; row_ > kRows; --row_) ScrollUp(ctx_.con);
}

ReportWriter& ReportWriter::Tab(int column) {
  KeepOnScreen();
  if (Column() < column) {
    size_t pad = static_cast<size_t>(column - Column());
    if (!ToPrinter()) ctx_.con.Locate(row_, column);
    line_.append(pad, ' ');
  }
  return *this;
}

ReportWriter& ReportWriter::Put(std::string_view text) {
  KeepOnScreen();
  if (!ToPrinter()) {
    ctx_.con.Locate(row_, Column() <= kCols ? Column() : kCols);
    ctx_.con.Print(text);
  }
  line_.append(text);
  return *this;
}

ReportWriter& ReportWriter::Centre(std::string_view text) {
  return Tab(CentreColumn(text)).Put(text);
}

void ReportWriter::EndLine() {
  if (ToPrinter()) {
    Send(line_);
    Send("\r\n");
  } else {
    KeepOnScreen();
    ++row_;
  }
  line_.clear();
}

void ReportWriter::BlankLines(int n) {
  for (int i = 0; i < n; ++i) EndLine();
}

void ReportWriter::FormFeed(bool endLine) {
  if (!ToPrinter()) return;
  // An unfinished line goes out ahead of the feed, and line_ is then cleared so that EndLine adds
  // just CR LF.
  Send(line_);
  Send("\f");
  line_.clear();
  if (endLine) EndLine();
}

void ReportWriter::UseHeading() {
  if (!ToPrinter()) relk::UseHeading(ctx_);
}

void ReportWriter::UseText() {
  if (!ToPrinter()) relk::UseText(ctx_);
}

bool ReportWriter::Pause(std::string_view text) {
  PauseLine(ctx_, text);
  if (ctx_.escape) return false;
  ClearScreen();
  return true;
}

void ReportWriter::ClearScreen() {
  if (!ToPrinter()) ctx_.con.TextMode();
  row_ = 1;
  line_.clear();
}

void ShowPrinterFailure(Context& ctx, ReportWriter& out) {
  // The run is ended first because the last block is written only then and may fail.
  out.EndRun();
  if (!out.ToPrinter() || !out.PrinterFailed()) return;
  const std::string msg = "The printer did not take all the lines.  Key to CONTINUE ...";
  ctx.con.TextMode();
  Bell(ctx);
  PrintCentred(ctx, 7, msg);
  PrintPrinterReason(ctx, 8);
  WaitKey(ctx);
}

ReportPage::ReportPage(ReportWriter& out, PageRules rules, std::function<void(int)> header)
    : out_(out), rules_(std::move(rules)), header_(std::move(header)) {}

bool ReportPage::Break() {
  int limit = out_.ToPrinter() ? rules_.printerLimit : rules_.screenLimit;
  if (line_ < limit) return true;
  line_ = 0;
  if (out_.ToPrinter()) {
    out_.FormFeed(rules_.formFeedEndsLine);
    return true;
  }
  if (!out_.Pause(rules_.pauseText)) {
    if (rules_.escapeAtPauseAbandons) return false;
    // Pause returns on Escape before it clears, so a report that goes on has the screen cleared
    // here.
    out_.ClearScreen();
  }
  return true;
}

bool ReportPage::BeginItem() {
  outputSeen_ = true;
  // The break waits for an item that needs the room, so the last page is not followed by an empty
  // one.
  if (rules_.breakBeforeItem && line_ > 0 && !Break()) return false;
  if (line_ == 0) {
    header_(page_);
    ++page_;
    line_ = out_.ToPrinter() ? rules_.printerHeaderLines : rules_.screenHeaderLines;
  }
  return true;
}

bool ReportPage::EndItem(int lines) {
  line_ += lines;
  // Without breakBeforeItem the page is broken as soon as the limit is reached, even after the
  // last item.
  if (!rules_.breakBeforeItem) return Break();
  return true;
}

}  // namespace relk
