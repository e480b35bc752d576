/*
 * Turns decoded records into rows of cells and writes the rows as text in one of three formats. A
 * cell carries its value twice, plain for the comma and line formats and dif for the DIF, so the
 * row functions need not know the format. ExportWriter gathers the text in memory: the constructor
 * writes any header, Add takes one row at a time, and Finish closes the text and gives it up.
 * Headings and cells are matched by position alone, so a field must be added at the same place in
 * both.
 */
#include "utility/export_format.h"

#include "common/codec.h"
#include "common/numbers.h"

namespace relk {
namespace {

// The masks shape only the plain form of a number; the DIF form goes through DifNumber and carries
// no padding.
constexpr std::string_view kMoney = "#######.##";
constexpr std::string_view kWhole = "#####";

// A number in the DIF: plain decimal without blanks, no trailing zeros, no 0
// before the point (.05), at most 16 significant digits; a number beyond
// them takes the exponent form that spreadsheets read (1.5E+16).
std::string DifNumber(double value) {
  std::string t = NumberDigits(value);
  for (char& c : t)
    if (c == 'D') c = 'E';
  return t;
}

// The plain form keeps the blanks of the stored field; only the DIF form is trimmed.
ExportCell Text(const std::string& stored) {
  return {true, stored, TrimBlanks(stored)};
}
// A transaction flag: "0" holds. The DIF writes it as "Y" or "N".
ExportCell Flag(const std::string& stored) {
  return {true, stored, stored == "0" ? "Y" : "N"};
}
// A number that the DIF writes rounded to cents.
ExportCell Amount(double value, std::string_view mask) {
  return {false, FormatMask(value, mask), DifNumber(RoundToCents(value))};
}
// A record number, written as it is.
ExportCell RecordNumber(double value) {
  return {false, FormatMask(value, kWhole), DifNumber(value)};
}

std::string IdHeading(std::string_view idAbbrev) {
  return std::string(idAbbrev) + "TID";
}

// The DIF date: month/day/year from the stored YYMMDD.
std::string DifDate(const std::string& stored) {
  // The check keeps substr from throwing on a value that is too short; the missing part is then
  // empty. A full "240315" gives "03/15/24".
  auto part = [&](size_t pos) {
    return pos < stored.size() ? stored.substr(pos, 2) : std::string();
  };
  return TrimBlanks(part(2) + "/" + part(4) + "/" + part(0));
}

// A text value of format 1 between double quotes. A double quote inside it
// is doubled, the form importers read, so that it cannot end the value.
std::string Quoted(std::string_view text) {
  // The value 5" pipe comes out as "5"" pipe".
  std::string out = "\"";
  for (char c : text) {
    out.push_back(c);
    if (c == '"') out.push_back('"');
  }
  out += "\"";
  return out;
}

}  // namespace

// The extension comes without a point, because the caller's stem already ends in one.
std::string_view ExportExtension(ExportFormat format) {
  switch (format) {
    case ExportFormat::kCommaDelimited:
      return "EX1";
    case ExportFormat::kFieldPerLine:
      return "EX2";
    case ExportFormat::kDif:
      break;
  }
  return "DIF";
}

std::vector<std::string> CategoryHeadings(std::string_view idAbbrev) {
  return {"CATNO",    "TITLE", "FACTOR", "TAXABLE", "AUTOBILL", IdHeading(idAbbrev),
          "AUTODATE", "SUMNO", "USED",   "TOTAL",   "QUANTITY", "ACTIVE",
          "BILLED"};
}

std::vector<std::string> CustomerHeadings(std::string_view idAbbrev) {
  return {IdHeading(idAbbrev),
          "NAME",
          "ADDR1",
          "ADDR2",
          "CITY",
          "STATE",
          "ZIP",
          "TELE",
          "EXEMPT",
          "CHARGES",
          "BALANCE",
          "PASTDUE",
          "YTD",
          "CKDATE",
          "CKNO",
          "LASTAMT",
          "LATECHG",
          "ACTIVE",
          "CONTACT",
          "PAYMENTS",
          "REFERENCE"};
}

std::vector<std::string> TransactionHeadings(std::string_view idAbbrev) {
  return {IdHeading(idAbbrev), "TDATE",    "TRANSID",  "DESCR",  "COMMENT", "TOTAL",  "SALESTAX",
          "SUMMARYNO",         "QUANTITY", "TRANSCAT", "POSTED", "BILLED",  "DELETED"};
}

// The number is passed in because it is the record's position in the file. When record 2 is
// skipped as a placeholder, record 3 still goes out as 3.
ExportRow CategoryRow(int number, const TransCatRecord& r) {
  return {
      RecordNumber(number),
      Text(r.TITLE),
      Amount(r.FACTOR, kMoney),
      Text(r.TAXABLE),
      Text(r.AUTOBILL),
      Text(r.BILLTO),
      Amount(r.AUTODATE, "##"),
      // SUMNO: its number through the mask; in the DIF its stored digits.
      {false, FormatMask(r.SummaryNumber(), "####"), RemoveBlanks(r.SUMNO)},
      Amount(r.USED, kWhole),
      Amount(r.TOTAL, kMoney),
      Amount(r.QUANTITY, kMoney),
      Text(r.ACTIVE),
      Text(r.BILLED),
  };
}

ExportRow CustomerRow(const CustomerRecord& r) {
  return {
      Text(r.TID),
      Text(r.NAME),
      Text(r.ADDR1),
      Text(r.ADDR2),
      Text(r.CITY),
      Text(r.STATE),
      Text(r.ZIP),
      Text(r.TELE),
      Text(r.EXEMPT),
      Amount(r.CHARGES, kMoney),
      Amount(r.BALANCE, kMoney),
      Amount(r.PASTDUE, kMoney),
      Amount(r.YTD, kMoney),
      Text(r.CKDATE),
      Text(r.CKNO),
      Amount(r.LASTAMT, kMoney),
      Amount(r.LATECHG, "##.#####"),
      Text(r.ACTIVE),
      Text(r.CONTACT),
      Amount(r.PAYMENTS, kMoney),
      Text(r.REFERENCE),
  };
}

ExportRow TransactionRow(const TransactionRecord& r) {
  return {
      Text(r.TID),
      {true, r.TDATE, DifDate(r.TDATE)},
      RecordNumber(r.TRANSID),
      Text(r.DESCR),
      Text(r.COMMENT),
      Amount(r.TOTAL, kMoney),
      Amount(r.SALESTAX, kMoney),
      Amount(r.SUMMARYNO, kWhole),
      Amount(r.QUANTITY, kMoney),
      Amount(r.TRANSCAT, kWhole),
      Flag(r.POSTED),
      Flag(r.BILLED),
      Flag(r.DELETED),
  };
}

// The header states the number of rows before any row is added, so the caller must count them
// beforehand, leaving out records it will skip. The other two formats get neither header nor
// headings.
ExportWriter::ExportWriter(ExportFormat format, const std::vector<std::string>& headings, int rows)
    : format_(format) {
  if (format_ != ExportFormat::kDif) return;
  Line("TABLE");
  Line("0,1");
  Line("\"\"");
  Line("VECTORS");
  // One vector stands for one column: 13 headings give "0,13".
  Line("0," + std::to_string(headings.size()));
  Line("\"\"");
  Line("TUPLES");
  Line("0," + std::to_string(rows));
  Line("\"\"");
  Line("DATA");
  Line("0,0");
  Line("\"\"");
  Line("-1,0");
  Line("BOT");
  // The headings follow the BOT above and so form the first tuple of the data.
  for (const std::string& h : headings) DifText(h);
}

void ExportWriter::Line(std::string_view text) {
  out_ += text;
  out_ += "\r\n";
}

void ExportWriter::DifText(std::string_view text) {
  Line("1,0");
  Line("\"" + std::string(text) + "\"");
}

void ExportWriter::Add(const ExportRow& row) {
  switch (format_) {
    case ExportFormat::kCommaDelimited: {
      std::string line;
      // A comma follows each value, the last one too: a text A and a number 1 give "A",1, on the
      // line.
      for (const ExportCell& c : row) line += (c.text ? Quoted(c.plain) : c.plain) + ",";
      Line(line);
      break;
    }
    case ExportFormat::kFieldPerLine:
      for (const ExportCell& c : row) Line(c.plain);
      break;
    case ExportFormat::kDif:
      // The pair -1,0 and BOT opens each tuple; nothing marks its end but the next BOT or the EOD.
      Line("-1,0");
      Line("BOT");
      for (const ExportCell& c : row) {
        if (c.text) {
          DifText(c.dif);
        } else {
          // A number takes two lines, type 0 with the value and then V for a valid value, where a
          // text has type 1 and its string.
          Line("0," + c.dif);
          Line("V");
        }
      }
      break;
  }
}

std::string ExportWriter::Finish() {
  if (format_ == ExportFormat::kDif) {
    Line("-1,0");
    Line("EOD");
  }
  // The text is moved out, not copied, so Finish is called once, as the last call on the writer.
  return std::move(out_);
}

}  // namespace relk
