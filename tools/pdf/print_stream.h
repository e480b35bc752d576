// A printer stream laid out on pages as a line printer would print it:
// code page 437 text, CR LF (or LF) line ends, form feeds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace relk::pdf {

constexpr int kLinesPerPage = 66;
constexpr int kColumns = 80;

struct PrintedPage {
  // The lines of the page, top to bottom, as code page 437 bytes with the
  // trailing blanks removed; at most kLinesPerPage.
  std::vector<std::string> lines;
};

struct PrintLayout {
  std::vector<PrintedPage> pages;
  int cutLines = 0;      // lines that went past column kColumns and were cut
  bool hasText = false;  // anything but blanks, line ends and form feeds
};

// Lays out the stream:
//  - a form feed ends the page; the next byte starts a new page at line 1;
//  - LF moves to the next line at column 1 (so does CR LF); CR alone moves
//    to column 1 of the same line, and what follows prints over it;
//  - more than kLinesPerPage lines before a form feed go on on a new page;
//    a form feed right after the line end of a page's last line ends no
//    further page (that line end ended the page);
//  - a line is printed up to column kColumns, the rest of it is cut;
//  - every other byte is a character in its code page 437 form (byte 0
//    prints as a blank);
//  - the pages after the last text that hold no text are not printed (a
//    stream that ends with a form feed does not give an empty page).
PrintLayout LayOut(std::string_view stream);

}  // namespace relk::pdf
