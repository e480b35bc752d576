#include "common/csv.h"

#include <algorithm>

#include <csv.h>

#include <cstdio>
#include <memory>

#include "platform/cp437.h"

namespace relk {
namespace {

// Code page 437 has graphic forms for the control bytes; three of them are
// bytes that the CSV parser reads as blanks or line ends. Converted text
// carries them, and a NUL of the file, as a NUL and a letter, and the field
// gets its byte back after parsing.
constexpr char kEscape = '\0';

struct BadCharacter {
  int line;
  int column;
  char32_t code;
};

// Decodes one UTF-8 sequence at i; 0 when the bytes there are not one.
size_t Utf8Length(std::string_view s, size_t i, char32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

bool IsUtf8(std::string_view s, bool& high) {
  high = false;
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    size_t n = Utf8Length(s, i, cp);
    if (n == 0) return false;
    high = true;
    i += n;
  }
  return true;
}

// UTF-8 text in code page 437, escaped as above; the characters the code
// page has not are left out and listed.
std::string FromUtf8(std::string_view s, std::vector<BadCharacter>& bad) {
  std::string out;
  out.reserve(s.size());
  int line = 1, column = 1;
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t n = Utf8Length(s, i, cp);
    i += n;
    if (cp < 0x80) {
      if (cp == 0) {
        out += kEscape;
        out += '0';
      } else {
        out += static_cast<char>(cp);
      }
      if (cp == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
      continue;
    }
    const int byte = UnicodeToCp437(cp);
    if (byte < 0) {
      bad.push_back({line, column, cp});
    } else if (byte == '\t' || byte == '\n' || byte == '\r') {
      out += kEscape;
      out += byte == '\t' ? 'T' : byte == '\n' ? 'N' : 'R';
    } else if (byte == 0) {
      out += kEscape;
      out += '0';
    } else {
      out += static_cast<char>(byte);
    }
    ++column;
  }
  return out;
}

std::string Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != kEscape || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char code = field[++i];
    out += code == 'T' ? '\t' : code == 'N' ? '\n' : code == 'R' ? '\r' : '\0';
  }
  return out;
}

// The separator the header line uses more (outside quotes): ";" or ",".
char SeparatorOf(std::string_view text) {
  int commas = 0, semicolons = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n') break;
    commas += c == ',';
    semicolons += c == ';';
  }
  return semicolons > commas ? ';' : ',';
}

struct Reading {
  CsvFile& file;
  bool escaped;
  std::vector<std::string> fields;
  int line = 0;
  int rowStart = 0;
  bool inRow = false;
};

void OnField(void* s, size_t len, void* data) {
  Reading& r = *static_cast<Reading*>(data);
  std::string_view f(s ? static_cast<const char*>(s) : "", s ? len : 0);
  r.fields.push_back(r.escaped ? Unescape(f) : std::string(f));
}

void OnRow(int, void* data) {
  Reading& r = *static_cast<Reading*>(data);
  r.file.rows.push_back(CsvRow{r.rowStart, r.line, std::move(r.fields), {}});
  r.fields.clear();
  r.inRow = false;
}

// The parser's words for what stopped it.
std::string ParseError(int code) {
  if (code == CSV_EPARSE) return "a quote is out of place or not closed";
  return csv_strerror(code);
}

struct ParserFree {
  void operator()(csv_parser* p) const {
    csv_free(p);
    delete p;
  }
};

}  // namespace

CsvFile ReadCsv(std::string_view bytes) {
  CsvFile file;
  std::string_view text = bytes;
  bool bom = text.substr(0, 3) == "\xEF\xBB\xBF";
  if (bom) text.remove_prefix(3);
  bool high = false;
  std::vector<BadCharacter> bad;
  std::string converted;
  if (IsUtf8(text, high) && (high || bom)) {
    file.encoding = CsvEncoding::kUtf8;
    converted = FromUtf8(text, bad);
    text = converted;
  } else if (bom) {
    // A byte-order mark before text that is not UTF-8: the mark's bytes are
    // code page 437 characters of the first heading.
    text = bytes;
    file.encoding = CsvEncoding::kCp437;
  } else {
    file.encoding = high || !IsUtf8(text, high) ? CsvEncoding::kCp437 : CsvEncoding::kAscii;
  }
  file.separator = SeparatorOf(text);

  std::unique_ptr<csv_parser, ParserFree> parser(new csv_parser);
  if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) {
    file.error = "no memory for the CSV parser";
    return file;
  }
  csv_set_delim(parser.get(), static_cast<unsigned char>(file.separator));
  Reading r{file, file.encoding == CsvEncoding::kUtf8, {}};
  // Fed a line at a time, so that every row knows the lines it spans.
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view piece = text.substr(at, end - at);
    ++r.line;
    if (!r.inRow && piece.find_first_not_of("\r\n") != std::string_view::npos) {
      r.inRow = true;
      r.rowStart = r.line;
    }
    if (csv_parse(parser.get(), piece.data(), piece.size(), OnField, OnRow, &r) != piece.size()) {
      file.error = ParseError(csv_error(parser.get()));
      file.errorLine = r.line;
      return file;
    }
    at = end;
  }
  if (csv_fini(parser.get(), OnField, OnRow, &r) != 0) {
    file.error = ParseError(csv_error(parser.get()));
    file.errorLine = r.rowStart;
    return file;
  }
  // The characters left out refuse the rows they stand in.
  size_t row = 0;
  for (const BadCharacter& b : bad) {
    while (row < file.rows.size() && file.rows[row].lastLine < b.line) ++row;
    if (row == file.rows.size()) break;
    CsvRow& target = file.rows[row];
    if (!target.problem.empty() || target.line > b.line) continue;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(b.code));
    target.problem = "line " + std::to_string(b.line) + ", column " + std::to_string(b.column) +
                     ": the character " + code + " is not in code page 437";
  }
  // Rows of nothing but empty fields are empty lines of a spreadsheet.
  std::erase_if(file.rows, [](const CsvRow& r) {
    return r.problem.empty() && std::all_of(r.fields.begin(), r.fields.end(), [](const auto& f) {
             return f.find_first_not_of(' ') == std::string::npos;
           });
  });
  return file;
}

std::string CsvTableProblem(const CsvFile& file) {
  if (!file.ok()) return "line " + std::to_string(file.errorLine) + ": " + file.error;
  if (file.rows.empty()) return "The file is empty: its first line names the columns.";
  return file.rows.front().problem;
}

std::string CsvRowWidthProblem(const CsvRow& row, size_t columns) {
  bool fits = row.fields.size() >= columns;
  for (size_t k = columns; fits && k < row.fields.size(); ++k)
    fits = row.fields[k].find_first_not_of(' ') == std::string::npos;
  if (fits) return "";
  return std::to_string(row.fields.size()) + " fields, the header line names " +
         std::to_string(columns);
}

std::string_view CsvEncodingName(CsvEncoding encoding) {
  switch (encoding) {
    case CsvEncoding::kUtf8:
      return "UTF-8";
    case CsvEncoding::kCp437:
      return "code page 437";
    case CsvEncoding::kAscii:
      break;
  }
  return "plain ASCII";
}

std::string CsvColumnKey(std::string_view name) {
  std::string key;
  // ASCII letters and digits only, whatever the locale says of other bytes.
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') key += static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key += c;
  }
  return key;
}

}  // namespace relk
