/*
 * Cuts laid-out printer pages into statements by reading text at fixed print positions, then
 * builds a file name and a CSV row for each. SplitStatements walks the pages once, opening an
 * entry or extending the latest one; a second pass reads the amount due, because an entry's last
 * page is known only then. The ID and name stay in code page 437 until IndexCsv converts them.
 */
#include "tools/pdf/statements_each.h"

#include "platform/cp437.h"

namespace relk::pdf {
namespace {

constexpr size_t kNumberColumn = 69;

// Lines count from 1. One past the page's end reads as empty, which matters because LayOut drops
// trailing empty lines. The view points into the page and must not outlive it.
std::string_view Line(const PrintedPage& p, size_t line) {
  return line >= 1 && line <= p.lines.size() ? std::string_view(p.lines[line - 1])
                                             : std::string_view();
}

// The columns column..column+width-1 of a line, as they stand.
std::string_view Raw(const PrintedPage& p, size_t line, size_t column, size_t width) {
  const std::string_view l = Line(p, line);
  // Trailing blanks are stripped, so a line can end before the column; substr would throw for a
  // start beyond the end.
  if (l.size() < column) return {};
  return l.substr(column - 1, width);
}

std::string_view Trim(std::string_view s) {
  const size_t from = s.find_first_not_of(' ');
  if (from == std::string_view::npos) return {};
  return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

std::string Field(const PrintedPage& p, size_t line, size_t column, size_t width) {
  return std::string(Trim(Raw(p, line, column, width)));
}

// The statement number: digits from column 69 to the end of line 1.
std::string PageNumber(const PrintedPage& p) {
  const std::string_view first = Line(p, 1);
  if (first.size() < kNumberColumn) return {};
  const std::string_view digits = first.substr(kNumberColumn - 1);
  // Columns 69 to 80 hold at most 12 digits.
  if (digits.size() > 12) return {};
  for (char c : digits) {
    if (c < '0' || c > '9') return {};
  }
  return std::string(digits);
}

char PageLayout(const PrintedPage& p) {
  // The caption fills columns 51 to 68, so its final blank survives stripping only when something
  // is printed from column 69 on.
  if (Raw(p, 1, 51, 18) == "Statement Number: ") return 'C';
  return Line(p, 2).size() >= kNumberColumn ? 'A' : 'B';
}

bool IsFirstPage(const PrintedPage& p, char layout) {
  switch (layout) {
    case 'A':
      return !Field(p, 14, 59, 12).empty();
    case 'B':
      return !Field(p, 14, 55, 12).empty();
    default:
      return Field(p, 15, 11, 16) == "PREVIOUS BALANCE";
  }
}

// An amount as printed (the currency symbol in 2 columns, then the figure
// in 10): the figure, or empty when it is not one ("CONTINUED").
std::string Figure(std::string_view raw) {
  if (raw.size() <= 2) return {};
  // "$     125.00" gives "125.00"; "CONTINUED" leaves "NTINUED", whose letters make it empty.
  const std::string_view f = Trim(raw.substr(2));
  if (f.empty() || f.find_first_not_of("-0123456789.%") != std::string_view::npos) return {};
  return std::string(f);
}

std::string AmountDue(const PrintedPage& last, char layout) {
  switch (layout) {
    case 'A':
      return Figure(Raw(last, 54, 31, 12));
    case 'B':
      return Figure(Raw(last, 55, 55, 12));
    default:
      // The closing figures follow the transactions: the last "AMOUNT DUE"
      // caption with a figure beside it.
      for (size_t line = last.lines.size(); line >= 1; --line) {
        if (Raw(last, line, 11, 10) == "AMOUNT DUE") {
          std::string f = Figure(Raw(last, line, 61, 12));
          // A caption without a figure is passed over and the search goes on upwards.
          if (!f.empty()) return f;
        }
      }
      return {};
  }
}

StatementPages Start(const PrintedPage& p, const std::string& number, size_t index) {
  StatementPages s;
  s.number = number;
  s.layout = PageLayout(p);
  s.firstPage = index;
  s.pageCount = 1;
  switch (s.layout) {
    case 'A':
      s.id = Field(p, 3, 69, 12);
      s.name = Field(p, 9, 11, 30);
      break;
    case 'B':
      s.id = Field(p, 5, 69, 12);
      s.name = Field(p, 9, 6, 30);
      break;
    default:
      s.id = Field(p, 3, 69, 12);
      s.name = IsFirstPage(p, 'C') ? Field(p, 10, 6, 30) : Field(p, 4, 6, 30);
      break;
  }
  return s;
}

bool HasText(const PrintedPage& p) {
  for (const std::string& l : p.lines) {
    if (!l.empty()) return true;
  }
  return false;
}

void AppendCsvField(std::string& out, std::string_view utf8) {
  if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += utf8;
    return;
  }
  out += '"';
  for (char c : utf8) {
    // A quote inside a quoted field is doubled: A"B becomes "A""B".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

StatementSplit SplitStatements(const PrintLayout& layout) {
  StatementSplit split;
  for (size_t i = 0; i < layout.pages.size(); ++i) {
    const PrintedPage& page = layout.pages[i];
    const std::string number = PageNumber(page);
    std::vector<StatementPages>& all = split.statements;
    // The first-page test separates two adjacent statements that carry the same number.
    if (!number.empty() &&
        (all.empty() || all.back().number != number || IsFirstPage(page, PageLayout(page)))) {
      all.push_back(Start(page, number, i));
    } else if (!all.empty()) {
      // Pages are only ever added to the latest entry, so each statement is a consecutive run of
      // pages.
      ++all.back().pageCount;
    } else if (HasText(page)) {
      ++split.pagesBefore;
    }
  }
  for (StatementPages& s : split.statements) {
    // pageCount is at least 1, so the index is valid: firstPage 3 with 2 pages reads page 4.
    s.amountDue = AmountDue(layout.pages[s.firstPage + s.pageCount - 1], s.layout);
  }
  return split;
}

std::string FileNameFor(const StatementPages& s) {
  std::string id(Trim(s.id));
  // Works on single bytes: number 1001 with ID "AB/12 C" gives "1001-AB_12_C.pdf".
  for (char& c : id) {
    const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.';
    if (!safe) c = '_';
  }
  if (id.empty()) id.push_back('_');
  std::string name = s.number;
  name += '-';
  name += id;
  name += ".pdf";
  return name;
}

std::string IndexCsv(const std::vector<StatementPages>& statements,
                     const std::vector<std::string>& names) {
  std::string out = "Statement,ID,Name,Amount due,File\r\n";
  for (size_t i = 0; i < statements.size(); ++i) {
    const StatementPages& s = statements[i];
    AppendCsvField(out, s.number);
    out += ',';
    AppendCsvField(out, Cp437ToUtf8(s.id));
    out += ',';
    AppendCsvField(out, Cp437ToUtf8(s.name));
    out += ',';
    // Needs no conversion, since Figure lets through only ASCII characters.
    AppendCsvField(out, s.amountDue);
    out += ',';
    // When names is shorter than statements, the field is empty and the row keeps its five
    // columns.
    AppendCsvField(out, i < names.size() ? Cp437ToUtf8(names[i]) : std::string());
    out += "\r\n";
  }
  return out;
}

}  // namespace relk::pdf
