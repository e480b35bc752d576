// The export files: the columns of each source and the three formats they
// are written in (comma-delimited, one field per line, and the Data
// Interchange Format). Everything here works in memory; the dialogue in
// export.cpp reads the source and writes the result.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/customer_file.h"
#include "common/transaction_file.h"
#include "common/transcat_file.h"

namespace relk {

enum class ExportFormat { kCommaDelimited = 1, kFieldPerLine = 2, kDif = 3 };

// "EX1", "EX2" or "DIF".
std::string_view ExportExtension(ExportFormat format);

// One column value of a row: a text or a number, in the form formats 1 and
// 2 write it (the text as stored, or the number through its mask) and in
// the form the DIF writes it (the text without its outer blanks, or the
// number in plain decimal).
struct ExportCell {
  bool text = true;
  std::string plain;
  std::string dif;
};
using ExportRow = std::vector<ExportCell>;

// Headings, in column order; the ID column's heading is the ID abbreviation
// followed by "TID".
std::vector<std::string> CategoryHeadings(std::string_view idAbbrev);
std::vector<std::string> CustomerHeadings(std::string_view idAbbrev);
std::vector<std::string> TransactionHeadings(std::string_view idAbbrev);

ExportRow CategoryRow(int number, const TransCatRecord& r);
ExportRow CustomerRow(const CustomerRecord& r);
ExportRow TransactionRow(const TransactionRecord& r);

// Builds an export file row by row. The DIF needs the number of data rows
// in its header, so it is given first.
class ExportWriter {
 public:
  ExportWriter(ExportFormat format, const std::vector<std::string>& headings, int rows);
  void Add(const ExportRow& row);
  // The whole file; every line ends with CR LF.
  std::string Finish();

 private:
  void Line(std::string_view text);
  void DifText(std::string_view text);

  ExportFormat format_;
  std::string out_;
};

}  // namespace relk
