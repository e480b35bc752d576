// Report output shared by every report: the report context gathered when
// the reports menu is entered, the choice of printer or screen, the paper
// alignment, the writer that places items at print positions, and the page
// model of the paged reports.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/context.h"
#include "common/summary_file.h"

namespace relk {

// What every report shares, built once when the reports menu is entered
// from the main menu.
struct ReportContext {
  std::string today;  // TodayText in the configured format
  int categoryCount = 0;
  int customerCount = 0;
  std::string firstId;                                   // TID of customer record 1 (12 characters)
  std::string lastId;                                    // TID of the last customer record
  std::array<std::string, kSummaryCount> summaryTitles;  // SUMNAME 1..23 (index 0 = 1)
  std::array<double, kSummaryCount> summaryAmounts{};    // SUMAMOUNT 1..23
  std::array<double, kSummaryCount> totals{};            // SummaryTotals, filled by reports
  std::vector<std::string> tooLarge;                     // files counted over 32 767 records
};

enum class Destination { kPrinter, kScreen };

// "Output to Printer or Screen (P or S): ". nullopt on Escape.
std::optional<Destination> ChooseDestination(Context& ctx);

// Writes report lines to the printer (code page 437, CR LF) or to the screen
// (row after row from row 1). Items are placed at print positions: Tab moves
// to a column by padding with blanks; when the line already stands at or
// past that column the next item follows directly. On the screen a line
// below row 25 scrolls the screen up, as a text screen does. Printer bytes
// are gathered and sent in blocks; the print run ends with EndRun (or when
// the writer goes).
class ReportWriter {
 public:
  ReportWriter(Context& ctx, Destination dest);
  ~ReportWriter();

  Destination Dest() const { return dest_; }
  bool ToPrinter() const { return dest_ == Destination::kPrinter; }

  ReportWriter& Tab(int column);
  ReportWriter& Put(std::string_view text);
  // Tab to the centring column of the text, then the text.
  ReportWriter& Centre(std::string_view text);
  void EndLine();
  void BlankLines(int n);
  // The form-feed character (printer only); with endLine a line end follows.
  void FormFeed(bool endLine = false);
  // Screen colours for headers and details (no effect on the printer).
  void UseHeading();
  void UseText();
  // The pause line with the text, then a cleared screen. false on Escape.
  bool Pause(std::string_view text);
  // Clears the screen (screen only) and starts again at row 1.
  void ClearScreen();
  // The print position (1-based column) the next item would start at.
  int Column() const { return static_cast<int>(line_.size()) + 1; }
  // Did the printer refuse bytes during this report?
  bool PrinterFailed() const { return printerFailed_; }
  // Printer: sends what is still gathered and ends the print run; further
  // calls do nothing.
  void EndRun();

 private:
  void KeepOnScreen();
  void Send(std::string_view bytes);
  void Flush();

  Context& ctx_;
  Destination dest_;
  std::string pending_;  // printer bytes not sent yet
  bool ended_ = false;   // the print run has been ended
  std::string line_;     // the current line so far
  int row_ = 1;          // screen row of the current line
  bool printerFailed_ = false;
};

// After a report on the printer: ends the print run, and when the printer
// refused bytes, says so and waits for a key.
void ShowPrinterFailure(Context& ctx, ReportWriter& out);

// When a paged report starts a new page, and what it does then.
struct PageRules {
  int screenHeaderLines;   // line counter after the header on the screen
  int printerHeaderLines;  // ... on the printer
  bool breakBeforeItem;    // break test before an item (else after it)
  int screenLimit;         // break when the counter has reached this
  int printerLimit;
  bool formFeedEndsLine;  // the form feed is followed by a line end
  std::string pauseText;
  bool escapeAtPauseAbandons;
};

// The line counter, page number and header-on-demand of a paged report.
class ReportPage {
 public:
  // header writes the report's header for the given page number.
  ReportPage(ReportWriter& out, PageRules rules, std::function<void(int page)> header);

  // Before an item: the break test (for reports that break before an item),
  // then the header when the page is new. false when Escape abandons.
  bool BeginItem();
  // After an item of n lines: counts them, then the break test (for reports
  // that break after an item). false when Escape abandons.
  bool EndItem(int lines);
  int Line() const { return line_; }
  int Page() const { return page_; }
  bool OutputSeen() const { return outputSeen_; }

 private:
  bool Break();
  ReportWriter& out_;
  PageRules rules_;
  std::function<void(int)> header_;
  int line_ = 0;
  int page_ = 1;
  bool outputSeen_ = false;
};

}  // namespace relk
