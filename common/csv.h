// A CSV file read into rows of code page 437 texts: RFC 4180 fields (quoted
// fields, doubled quotes, separators and line ends inside quotes), comma or
// semicolon separated (the one the header line uses more), parsed by libcsv.
// A file that is valid UTF-8 and has a byte above 127 is read as UTF-8 (a
// byte-order mark is dropped); any other file is code page 437 already. A
// UTF-8 character that code page 437 does not have makes its row refused,
// by line and column.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace relk {

enum class CsvEncoding { kAscii, kUtf8, kCp437 };

struct CsvRow {
  int line = 0;      // the file line the row starts on, from 1
  int lastLine = 0;  // the line it ends on (a quoted line end spans lines)
  std::vector<std::string> fields;
  std::string problem;  // a character the code page does not have: the row is refused
};

struct [[nodiscard]] CsvFile {
  CsvEncoding encoding = CsvEncoding::kAscii;
  char separator = ',';
  std::vector<CsvRow>
      rows;           // the header line first; empty lines (and rows of empty fields) skipped
  std::string error;  // the file cannot be read as CSV from here on
  int errorLine = 0;
  bool ok() const { return error.empty(); }
};

CsvFile ReadCsv(std::string_view bytes);

// Why a file read by ReadCsv cannot be taken as a table whose first line
// names the columns: it cannot be read ("line <n>: <error>"), it is empty,
// or its header line holds a character the code page does not have. ""
// when it can.
std::string CsvTableProblem(const CsvFile& file);

// A row with fewer fields than the header line names, or with more that
// are not empty (a separator at the end of a line is no field):
// "<n> fields, the header line names <m>". "" when the row fits.
std::string CsvRowWidthProblem(const CsvRow& row, size_t columns);

// "UTF-8", "code page 437" or "plain ASCII", for the preview.
std::string_view CsvEncodingName(CsvEncoding encoding);

// A column name as it is matched: letters and digits only, in lower case.
std::string CsvColumnKey(std::string_view name);

}  // namespace relk
