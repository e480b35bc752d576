// A statement file (statements one after another, each page ending with a
// form feed) cut into its statements, for one PDF per statement and an
// index for a mail merge. The statements are found by the text every layout
// of the statements prints:
//  - every page holds the statement number in digits from column 69 of its
//    first line, and nothing after it;
//  - the generic layout has "Statement Number: " at column 51 of line 1,
//    the ID at column 69 of line 3; its first page "PREVIOUS BALANCE" at
//    column 11 of line 15 and the customer's name at column 6 of line 10
//    (of line 4 on a continuation page); the amount due after the caption
//    "AMOUNT DUE" at column 11, at column 61 of the last page;
//  - form "A" has the statement date at column 69 of line 2, the ID at 69 of
//    line 3, the name at 11 of line 9, the previous balance at 59 of line 14
//    (first form only) and the amount due at 31 of line 54;
//  - form "B" has nothing at column 69 of line 2, the date at 69 of line 3,
//    the ID at 69 of line 5, the name at 6 of line 9, the previous balance
//    at 55 of line 14 (first form only) and the amount due at 55 of line 55.
#pragma once

#include "platform/cp437.h"

#include <string>
#include <string_view>
#include <vector>

#include "tools/pdf/print_stream.h"

namespace relk::pdf {

struct StatementPages {
  std::string number;     // the statement number as printed (digits)
  std::string id;         // the customer's ID as printed (code page 437)
  std::string name;       // the customer's name as printed (code page 437)
  std::string amountDue;  // the figure without the currency symbol; empty
                          // when the statement has no closing figures
  char layout = 'C';      // 'C' generic, 'A' or 'B' pre-printed form
  size_t firstPage = 0;   // index into PrintLayout::pages
  size_t pageCount = 0;
};

struct StatementSplit {
  std::vector<StatementPages> statements;
  // Pages with text before the first statement (not statements, left out).
  int pagesBefore = 0;
};

// The statements of a laid-out statement file, in order. A page that holds
// no statement number belongs to the statement before it; a page with a
// number starts a statement when it is a statement's first page or its
// number differs from the statement before.
StatementSplit SplitStatements(const PrintLayout& layout);

// "<number>-<ID>.pdf": the ID without its outer blanks, every byte other
// than a letter, a digit, "-" and "." (blanks, "/", code page 437 letters,
// ...) as "_"; an empty ID as "_".
std::string FileNameFor(const StatementPages& s);

// index.csv: a heading line, then one line per statement (statement number,
// ID, name, amount due, file name), fields quoted as RFC 4180 asks (those
// with a comma, a quote, CR or LF), CR LF line ends; UTF-8 from code page
// 437, without a byte order mark. names[i] is the file of statements[i].
std::string IndexCsv(const std::vector<StatementPages>& statements,
                     const std::vector<std::string>& names);

// Code page 437 text as UTF-8: relk::Cp437ToUtf8 (platform/cp437.h).
using relk::Cp437ToUtf8;

}  // namespace relk::pdf
