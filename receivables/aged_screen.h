// The aged receivables (receivables menu, A): what every customer owes or is
// owed at a date, by age, on the printer (pages with headings), the screen
// (a screen at a time) or in the spreadsheet file AGEDyymmdd.CSV of the data
// folder.
#pragma once

#include <string>
#include <string_view>

#include "common/context.h"
#include "receivables/ageing.h"

namespace relk {

// The report's line of one customer (79 columns): the ID (12), the name
// (16) from column 14, then Current, 31-60, 61-90, Over 90 and Total, each a
// blank and "######.##", ending at columns 39, 49, 59, 69 and 79.
std::string AgedRowText(std::string_view id, std::string_view name, const Ageing& a);
// The column headings over those lines; idTitle heads the ID.
std::string AgedHeadingText(std::string_view idTitle);

// The printed report: pages of 66 lines, each with the heading (a blank
// line, the title and date aged to, today's date, the company centred and
// the page number, two blank lines, the column headings and a blank line),
// at most 56 lines a page; the grand totals and the count after the last
// customer; a form feed ends every page. CR LF; code page 437 as stored.
std::string AgedPrintBytes(const AgedReceivables& r, std::string_view company,
                           std::string_view today, std::string_view asOfShown,
                           std::string_view idTitle, std::string_view countWord);

// The menu line: "As of Date: " (today by default), then "Output to
// Printer, Screen or File (P, S or F): ".
void AgedReceivablesScreen(Context& ctx);

}  // namespace relk
