// relk-pdf: known printer streams turned into PDFs and read back with
// pdftotext, the names it writes, what it refuses, and the hand-over of the
// PDF to lp (a stand-in lp first on PATH that records what it was given);
// a statement file cut into one PDF per statement with an index.csv.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "receivables/statements.h"
#include "tests/e2e/command.h"
#include "tests/e2e/tty.h"
#include "tests/support/harness.h"

namespace relk::test {
namespace {

namespace fs = std::filesystem;

std::string RelkPdf() {
  return (BinDir() / "relk-pdf").string();
}

// One sheet as pdftotext finds it: the size, and the text of every line
// (1..66) rebuilt from the position of each word: column from its left
// edge, line from its top.
struct Sheet {
  double width = 0, height = 0;
  double advance = 0;                // the width of one column
  std::map<int, std::string> lines;  // line number -> text (UTF-8)
};

std::string Unescape(std::string s) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities) {
    for (size_t p; (p = s.find(from)) != std::string::npos;) s.replace(p, std::strlen(from), to);
  }
  return s;
}

size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Places a word into a line of code points counted as columns.
void PutAt(std::string& line, int column, const std::string& word) {
  // Lines are built from blanks and whole UTF-8 words: columns are code
  // points.
  size_t have = Utf8Length(line);
  if (static_cast<int>(have) < column) line.append(static_cast<size_t>(column) - have, ' ');
  line += word;
}

std::vector<Sheet> ReadSheets(const fs::path& pdf) {
  CommandResult r = RunCommand({"pdftotext", "-bbox", pdf.string(), "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<Sheet> sheets;
  const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
  const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">(.*)</word>)re");
  struct Word {
    double x, y, right;
    std::string text;
  };
  std::vector<std::vector<Word>> words;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, page)) {
      sheets.push_back({std::stod(m[1]), std::stod(m[2]), 0, {}});
      words.emplace_back();
    } else if (std::regex_search(line, m, word) && !words.empty()) {
      words.back().push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), Unescape(m[4])});
    }
  }
  for (size_t i = 0; i < sheets.size(); ++i) {
    Sheet& s = sheets[i];
    // The geometry relk-pdf promises: 66 lines and 80 columns inside a
    // quarter-inch margin; one character's width from the widest word.
    double advance = 0;
    for (const Word& w : words[i]) {
      advance = std::max(advance, (w.right - w.x) / static_cast<double>(Utf8Length(w.text)));
    }
    s.advance = advance;
    const double pitch = (s.height - 36.0) / 66.0;
    const double left = (s.width - 80.0 * advance) / 2.0;
    std::map<int, std::vector<std::pair<int, std::string>>> placed;
    for (const Word& w : words[i]) {
      const int line = static_cast<int>(std::lround((w.y - 18.0) / pitch)) + 1;
      const int column = static_cast<int>(std::lround((w.x - left) / advance));
      placed[line].push_back({column, w.text});
    }
    for (auto& [line, ws] : placed) {
      std::sort(ws.begin(), ws.end());
      for (const auto& [column, text] : ws) PutAt(s.lines[line], column, text);
    }
  }
  return sheets;
}

// The text pdftotext -layout gives, as pages of lines, with the blank
// margin on the left removed and blank lines dropped (-layout does not keep
// the number of blank lines; ReadSheets checks where each line stands).
std::vector<std::vector<std::string>> LayoutPages(const fs::path& pdf, double advance) {
  CommandResult r =
      RunCommand({"pdftotext", "-layout", "-fixed", std::to_string(advance), pdf.string(), "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::vector<std::string>> pages(1);
  std::istringstream in(r.out);
  std::vector<std::vector<std::string>> raw(1);
  for (std::string line; std::getline(in, line);) {
    for (size_t ff; (ff = line.find('\f')) != std::string::npos;) {
      if (ff > 0) raw.back().push_back(line.substr(0, ff));
      raw.emplace_back();
      line.erase(0, ff + 1);
    }
    if (line.find_first_not_of(' ') != std::string::npos) raw.back().push_back(line);
  }
  if (raw.back().empty()) raw.pop_back();
  pages.clear();
  for (auto& lines : raw) {
    size_t margin = std::string::npos;
    for (const auto& l : lines) margin = std::min(margin, l.find_first_not_of(' '));
    for (auto& l : lines) l.erase(0, margin);
    pages.push_back(lines);
  }
  return pages;
}

struct Converted {
  CommandResult run;
  fs::path pdf;
};

Converted Convert(const TempDir& dir, const std::string& stream,
                  std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {RelkPdf(), "-o", (dir.Path() / "out.pdf").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return {RunCommand(args, stream), dir.Path() / "out.pdf"};
}

// A report as the programs print it: a header, a box of code page 437 line
// characters, blocks and shades, columns of figures, blank lines, a form
// feed after each page and a line end after the feed on the second.
const std::string kReport =
    "TRANSACTION CATEGORIES REPORT                                    Page  1\r\n"
    "\r\n"
    "\xC9\xCD\xCD\xCD\xCD\xBB  \xB0\xB1\xB2\xDB \xDC\xDF\xDD\xDE  \x9C 12.50  \x01\x02\x03\x04\r\n"
    "\xBA ok \xBA     1 Sales       1,234.56   -7.00\r\n"
    "\xC8\xCD\xCD\xCD\xCD\xBC     2 Service        12.00\r\n"
    "\r\n\r\n\r\n"
    "                                        centre\r\n"
    "\f"
    "Page two\r\n"
    "          column 11\r\n"
    "\f\r\n";

TEST(RelkPdf, EveryLineAndColumnAndPageBreakAsSent) {
  for (const char* paper : {"letter", "a4"}) {
    SCOPED_TRACE(paper);
    TempDir dir;
    Converted c = Convert(dir, kReport, {"--paper", paper});
    ASSERT_EQ(c.run.status, 0) << c.run.err;
    EXPECT_EQ(c.run.out, "relk-pdf: wrote " + c.pdf.string() + " (2 pages)\n");
    std::vector<Sheet> sheets = ReadSheets(c.pdf);
    ASSERT_EQ(sheets.size(), 2u);
    const double width = std::string(paper) == "a4" ? 595 : 612;
    const double height = std::string(paper) == "a4" ? 842 : 792;
    for (const Sheet& s : sheets) {
      EXPECT_NEAR(s.width, width, 1);
      EXPECT_NEAR(s.height, height, 1);
    }
    const std::map<int, std::string> first = {
        {1, "TRANSACTION CATEGORIES REPORT                                    Page  1"},
        {3, "╔════╗  ░▒▓█ ▄▀▌▐  £ 12.50  ☺☻♥♦"},
        {4, "║ ok ║     1 Sales       1,234.56   -7.00"},
        {5, "╚════╝     2 Service        12.00"},
        {9, "                                        centre"},
    };
    EXPECT_EQ(sheets[0].lines, first);
    // The feed, then a line end: the second sheet starts on line 1; the
    // last feed and line end give no third sheet.
    const std::map<int, std::string> second = {{1, "Page two"}, {2, "          column 11"}};
    EXPECT_EQ(sheets[1].lines, second);

    // -layout gives the same lines and the page break.
    auto pages = LayoutPages(c.pdf, sheets[0].advance);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], (std::vector<std::string>{first.at(1), first.at(3), first.at(4),
                                                  first.at(5), first.at(9)}));
    EXPECT_EQ(pages[1], (std::vector<std::string>{second.at(1), second.at(2)}));
  }
}

TEST(RelkPdf, LongPagesGoOnAndLongLinesAreCutAtColumn80) {
  std::string stream;
  for (int i = 1; i <= 70; ++i) stream += "line " + std::to_string(i) + "\r\n";
  stream += std::string(79, ' ') + "X" + "\r\n";  // line 71: column 80
  stream += std::string(80, 'A') + "BCDEF\r\n";   // line 72: cut
  stream += "under\roverprinted\r\n";             // CR alone
  stream += "unix line end\n";                    // LF alone
  TempDir dir;
  Converted c = Convert(dir, stream);
  ASSERT_EQ(c.run.status, 0) << c.run.err;
  EXPECT_EQ(c.run.err, "relk-pdf: 1 line was longer than 80 columns and cut at column 80\n");
  std::vector<Sheet> sheets = ReadSheets(c.pdf);
  ASSERT_EQ(sheets.size(), 2u);
  ASSERT_EQ(sheets[0].lines.size(), 66u);
  EXPECT_EQ(sheets[0].lines.at(1), "line 1");
  EXPECT_EQ(sheets[0].lines.at(66), "line 66");
  const std::map<int, std::string> second = {
      {1, "line 67"},
      {2, "line 68"},
      {3, "line 69"},
      {4, "line 70"},
      {5, std::string(79, ' ') + "X"},
      {6, std::string(80, 'A')},
      {7, "overprinted"},
      {8, "unix line end"},
  };
  EXPECT_EQ(sheets[1].lines, second);
}

// A page of 66 lines each with its line end, then the form feed, as the
// statements fill a page: one sheet, not a blank one after it.
TEST(RelkPdf, AFullPageAndItsFormFeedAreOneSheet) {
  std::string page;
  for (int i = 1; i <= 66; ++i) page += "line " + std::to_string(i) + "\r\n";
  TempDir dir;
  Converted c = Convert(dir, page + "\f" + page + "\r\f" + "third\r\n\f");
  ASSERT_EQ(c.run.status, 0) << c.run.err;
  std::vector<Sheet> sheets = ReadSheets(c.pdf);
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(sheets[1].lines.at(1), "line 1");
  EXPECT_EQ(sheets[1].lines.at(66), "line 66");
  EXPECT_EQ(sheets[2].lines, (std::map<int, std::string>{{1, "third"}}));
}

TEST(RelkPdf, AFileArgumentAndBlankSheetsBetweenFeeds) {
  TempDir dir;
  dir.Write("LPT1.PRN", "first run\r\n\f\fthird sheet\r\n\f");
  CommandResult r = RunCommand(
      {RelkPdf(), (dir.Path() / "LPT1.PRN").string(), "-o", (dir.Path() / "all.pdf").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<Sheet> sheets = ReadSheets(dir.Path() / "all.pdf");
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(sheets[0].lines, (std::map<int, std::string>{{1, "first run"}}));
  EXPECT_TRUE(sheets[1].lines.empty());
  EXPECT_EQ(sheets[2].lines, (std::map<int, std::string>{{1, "third sheet"}}));
}

TEST(RelkPdf, AnExistingPdfIsNeverWrittenOver) {
  TempDir dir;
  dir.Write("reports.pdf", "an older PDF");
  const std::string target = (dir.Path() / "reports.pdf").string();
  for (int run = 2; run <= 3; ++run) {
    CommandResult r = RunCommand({RelkPdf(), "-o", target}, "run\r\n\f");
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path written = dir.Path() / ("reports-" + std::to_string(run) + ".pdf");
    EXPECT_EQ(r.out, "relk-pdf: wrote " + written.string() + " (1 page)\n");
    EXPECT_EQ(ReadSheets(written).size(), 1u);
  }
  EXPECT_EQ(dir.Read("reports.pdf"), "an older PDF");
  // Only the PDFs: no temporary file is left behind.
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.Path())) names.insert(e.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"reports.pdf", "reports-2.pdf", "reports-3.pdf"}));
}

// Runs relk-pdf with a limit to the size of the files it writes, the
// limit's signal ignored, so that a write past it fails with EFBIG.
CommandResult RunWithFileSizeLimit(uintmax_t limit, std::vector<std::string> args,
                                   const std::string& input = "") {
  args.insert(
      args.begin(),
      {"sh", "-c", "trap '' XFSZ; exec prlimit --fsize=" + std::to_string(limit) + " \"$@\"", "sh",
       RelkPdf()});
  return RunCommand(args, input);
}

// A PDF whose last bytes (the fonts and the trailer, written as it is
// finished) cannot be written is a failure, and no torn PDF is left.
TEST(RelkPdf, AWriteThatFailsAsThePdfIsFinishedLeavesNoPdf) {
  TempDir dir;
  Converted c = Convert(dir, kReport);
  ASSERT_EQ(c.run.status, 0) << c.run.err;
  const uintmax_t size = fs::file_size(c.pdf);
  fs::remove(c.pdf);
  CommandResult r = RunWithFileSizeLimit(size - 1, {"-o", c.pdf.string()}, kReport);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "relk-pdf: cannot write the PDF " + c.pdf.string() + ": File too large\n");
  EXPECT_TRUE(fs::is_empty(dir.Path())) << "no PDF, not even a temporary one";
}

TEST(RelkPdf, NothingToPrintOrNowhereToWriteIsRefusedWithoutAFile) {
  const struct {
    const char* what;
    std::string stream;
    std::vector<std::string> args;  // after relk-pdf; OUT is the target
    int status;
    const char* message;
  } cases[] = {
      {"empty", "", {"-o", "OUT"}, 1, "relk-pdf: the print stream is empty: no PDF written\n"},
      {"blank", "  \r\n\f\r\n\f", {"-o", "OUT"}, 1, "holds no text"},
      {"missing stream", "", {"NOSUCH.PRN", "-o", "OUT"}, 1, "cannot read NOSUCH.PRN"},
      {"no folder", "x\r\n", {"-o", "NODIR/OUT"}, 1, "cannot write the PDF"},
      {"no output", "x\r\n", {}, 2, "say where the PDF goes"},
      {"bad paper", "x\r\n", {"--paper", "legal", "-o", "OUT"}, 2, "letter or a4"},
      {"unknown option", "x\r\n", {"--colour", "-o", "OUT"}, 2, "unknown option --colour"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::vector<std::string> args = {RelkPdf()};
    for (std::string a : c.args) args.push_back(a == "OUT" ? "out.pdf" : a);
    CommandResult r = RunCommand(args, c.stream, dir.Path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(dir.Path())) << "no file, not even a temporary one";
  }
}

// A stand-in for lp, first on PATH: it records its arguments and its input,
// and fails with CUPS's message for a queue named "nosuch".
struct FakeLp {
  TempDir dir;
  FakeLp() {
    dir.Write("bin/lp",
              "#!/bin/sh\n"
              "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/../args\"\n"
              "cat > \"$(dirname \"$0\")/../input\"\n"
              "if [ \"$2\" = nosuch ]; then\n"
              "  echo 'lp: The printer or class does not exist.' >&2; exit 1\n"
              "fi\n"
              "echo 'request id is office-1 (1 file(s))'\n");
    fs::permissions(dir.Path() / "bin/lp", fs::perms::owner_all);
    fs::create_directories(dir.Path() / "tmp");
  }
  std::string Path() const { return "PATH=" + (dir.Path() / "bin").string() + ":/usr/bin:/bin"; }
  std::string Tmp() const { return "TMPDIR=" + (dir.Path() / "tmp").string(); }
};

TEST(RelkPdf, LpGetsTheFinishedPdfOnItsInputAndTheQueueAsOneArgument) {
  FakeLp lp;
  CommandResult r =
      RunCommand({RelkPdf(), "--lp", "office 2nd floor"}, kReport, {}, {lp.Path(), lp.Tmp()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lp.dir.Read("args"), "-d\noffice 2nd floor\n");
  const std::string pdf = lp.dir.Read("input");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  lp.dir.Write("got.pdf", pdf);
  std::vector<Sheet> sheets = ReadSheets(lp.dir.Path() / "got.pdf");
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[1].lines.at(1), "Page two");
  // Without -o no PDF is kept.
  EXPECT_TRUE(fs::is_empty(lp.dir.Path() / "tmp"));
}

TEST(RelkPdf, LpsMessageIsTheLastLineWhenItRefuses) {
  FakeLp lp;
  CommandResult r = RunCommand({RelkPdf(), "--lp", "nosuch"}, kReport, {}, {lp.Path(), lp.Tmp()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lp: The printer or class does not exist.\n");
  EXPECT_TRUE(fs::is_empty(lp.dir.Path() / "tmp"));
}

// The whole way, as RELK_PRINTER='|relk-pdf --lp QUEUE' sets it up: the
// printer of the programs starts relk-pdf without a shell, and the reason lp
// gives comes back as the reason of the failed run.
TEST(RelkPdf, AsTheProgramsPrinterWithLp) {
  FakeLp lp;
  const std::string path = lp.Path().substr(5);
  const char* old = std::getenv("PATH");
  const std::string saved = old ? old : "";
  ::setenv("PATH", path.c_str(), 1);
  for (const char* queue : {"office", "nosuch"}) {
    SCOPED_TRACE(queue);
    std::unique_ptr<Printer> printer = MakePrinterFor("|" + RelkPdf() + " --lp " + queue);
    EXPECT_TRUE(printer->Write(kReport));
    const bool ok = printer->EndRun();
    EXPECT_EQ(ok, std::string(queue) == "office");
    EXPECT_EQ(printer->FailureReason(), ok ? "" : "lp: The printer or class does not exist.");
    EXPECT_EQ(lp.dir.Read("args"), std::string("-d\n") + queue + "\n");
  }
  ::setenv("PATH", saved.c_str(), 1);
}

// ---- --each: one PDF per statement -----------------------------------------

// --help and the manual page name every program whose printer stream it
// takes, RELKARM3's statements included, and the statements' own option.
TEST(RelkPdfEach, HelpAndManualPageNameEveryProgramWhoseStreamItTakes) {
  CommandResult help = RunCommand({RelkPdf(), "--help"});
  ASSERT_EQ(help.status, 0);
  std::ifstream in(fs::path(__FILE__).parent_path() / "../../man/relk-pdf.1");
  const std::string page{std::istreambuf_iterator<char>(in), {}};
  ASSERT_FALSE(page.empty());
  // The words as --help shows them, and as the page source spells them.
  const std::pair<const char*, const char*> words[] = {
      {"RELK,", "RELK (1),"},     {"RELKTCM3", "RELKTCM3"},     {"RELKUTL3", "RELKUTL3"},
      {"RELKARM3", "RELKARM3"},   {"statements", "statements"}, {"--each", "\\-\\-each"},
      {"index.csv", "index.csv"}, {"mail merge", "mail merge"},
  };
  for (const auto& [inHelp, onPage] : words) {
    EXPECT_NE(help.out.find(inHelp), std::string::npos) << inHelp << " in\n" << help.out;
    EXPECT_NE(page.find(onPage), std::string::npos) << onPage << " on the page";
  }
}

struct StatementCase {
  const char* format;
  int number;
  const char* id;
  const char* name;
  int transactions;
  double due;
};

// Statements of the three layouts one after another, as a billing writes
// them: a long generic one over two pages with an ID that is not a safe
// file name and a name that needs quoting in CSV (and a code page 437
// letter), a pre-printed form "A" over two forms, a form "B" with nothing
// due and one in credit.
const StatementCase kStatements[] = {
    {"C", 1042, "D400", "Dana Ortiz", 3, 60},
    {"C", 1043, " AB 12/7", "Smith, \"Bud\" & Caf\x82", 50, 1234.5},
    {"A", 1044, "E500", "Eve Park", 40, 75.25},
    {"B", 1045, "F600", "Finn O'Hara", 2, 0},
    {"B", 1046, "G700", "Gus Lee", 1, -12.5},
};

std::string StatementFile() {
  std::string stm;
  for (const StatementCase& c : kStatements) {
    SystemRecord sys = SystemRecord::NewFile();
    sys.COMPANY = "Hilltop Supply Co.";
    sys.STMTFORMAT = c.format;
    StatementData d;
    d.number = c.number;
    d.date = "01/31/27";
    d.customer.TID = c.id;
    d.customer.NAME = c.name;
    d.customer.ADDR1 = "8 Elm Court";
    d.previous = 10;
    for (int i = 1; i <= c.transactions; ++i) {
      d.lines.push_back(
          {"01/15/27", "ITEM " + std::to_string(i), 1, StatementColumn::kCharges, "270115"});
    }
    d.due = c.due;
    d.pastDue = c.due > 100 ? 20 : 0;
    stm += FormatStatement(sys, d);
  }
  return stm;
}

int PdfPages(const fs::path& pdf) {
  CommandResult r = RunCommand({"pdfinfo", pdf.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  std::smatch m;
  const std::regex pages(R"(Pages:\s+([0-9]+))");
  return std::regex_search(r.out, m, pages) ? std::stoi(m[1]) : -1;
}

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename());
  return names;
}

TEST(RelkPdfEach, OnePdfPerStatementAndTheIndexForAMailMerge) {
  TempDir dir;
  dir.Write("STATEMENTS.STM", StatementFile());
  const fs::path out = dir.Path() / "statements";  // created by the run
  CommandResult r =
      RunCommand({RelkPdf(), "--each", out.string(), (dir.Path() / "STATEMENTS.STM").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "relk-pdf: wrote 5 statements (7 pages) and " + (out / "index.csv").string() + "\n");
  const std::map<std::string, int> pages = {{"1042-D400.pdf", 1},
                                            {"1043-AB_12_7.pdf", 2},
                                            {"1044-E500.pdf", 2},
                                            {"1045-F600.pdf", 1},
                                            {"1046-G700.pdf", 1}};
  std::set<std::string> expected = {"index.csv"};
  for (const auto& [name, n] : pages) expected.insert(name);
  EXPECT_EQ(Names(out), expected);
  for (const auto& [name, n] : pages) EXPECT_EQ(PdfPages(out / name), n) << name;
  EXPECT_EQ(dir.Read("statements/index.csv"),
            "Statement,ID,Name,Amount due,File\r\n"
            "1042,D400,Dana Ortiz,60.00,1042-D400.pdf\r\n"
            "1043,AB 12/7,\"Smith, \"\"Bud\"\" & Café\",1234.50,1043-AB_12_7.pdf\r\n"
            "1044,E500,Eve Park,75.25,1044-E500.pdf\r\n"
            "1045,F600,Finn O'Hara,0.00,1045-F600.pdf\r\n"
            "1046,G700,Gus Lee,-12.50,1046-G700.pdf\r\n");
  // Each PDF holds its own statement, continuation page included.
  std::vector<Sheet> sheets = ReadSheets(out / "1043-AB_12_7.pdf");
  ASSERT_EQ(sheets.size(), 2u);
  for (const Sheet& s : sheets) {
    EXPECT_NE(s.lines.at(1).find("Statement Number: 1043"), std::string::npos);
  }
  EXPECT_NE(sheets[1].lines.at(3).find("AB 12/7"), std::string::npos);

  // A reprint of two of them (the statements picked out of the file
  // unchanged) gives the same two files; a page of something else before
  // them is left out, with a note.
  const std::string reprint = StatementsBetween(StatementFile(), 1044, 1045);
  const fs::path again = dir.Path() / "reprint";
  r = RunCommand({RelkPdf(), "--each", again.string()}, "ALIGNMENT\r\n\f" + reprint);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "relk-pdf: 1 page before the first statement is not a statement and left out\n");
  EXPECT_EQ(Names(again), (std::set<std::string>{"1044-E500.pdf", "1045-F600.pdf", "index.csv"}));
  EXPECT_EQ(dir.Read("reprint/1044-E500.pdf").size(), dir.Read("statements/1044-E500.pdf").size());
}

TEST(RelkPdfEach, ANameThatIsThereOrNoStatementIsRefusedAndNothingIsWritten) {
  const struct {
    const char* what;
    std::string stream;
    std::vector<std::string> there;  // files in OUT before the run
    std::string dir;                 // the --each folder below the test's folder
    std::vector<std::string> extra;
    int status;
    const char* message;
  } cases[] = {
      {"a PDF there", StatementFile(), {"1045-F600.pdf"}, "out", {}, 1, "is there already"},
      {"the index there", StatementFile(), {"index.csv"}, "out", {}, 1, "is there already"},
      {"no statement",
       "REPORT                Page 1\r\n\f",
       {},
       "out",
       {},
       1,
       "holds no statement"},
      {"empty", "", {}, "out", {}, 1, "holds no statement"},
      {"parent missing", StatementFile(), {}, "nosuch/out", {}, 1, "cannot create the folder"},
      {"twice",
       StatementFile() + StatementFile(),
       {},
       "out",
       {},
       1,
       "statement 1042 is in the stream twice (1042-D400.pdf)"},
      {"with -o", StatementFile(), {}, "out", {"-o", "x.pdf"}, 2, "not with -o or --lp"},
      // The statement file where the folder belongs: standard input is not
      // read in its place.
      {"a file for the folder",
       StatementFile(),
       {"T.STM"},
       "out/T.STM",
       {},
       2,
       "is a file, not a folder: the folder comes first (--each DIR STATEMENTS.STM)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const std::string& name : c.there) dir.Write("out/" + name, "kept");
    std::vector<std::string> args = {RelkPdf(), "--each", (dir.Path() / c.dir).string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    CommandResult r = RunCommand(args, c.stream, dir.Path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    if (c.there.empty()) {
      EXPECT_TRUE(fs::is_empty(dir.Path())) << "no folder and no file";
    } else {
      EXPECT_EQ(Names(dir.Path() / "out"), std::set<std::string>(c.there.begin(), c.there.end()));
      for (const std::string& name : c.there) EXPECT_EQ(dir.Read("out/" + name), "kept");
    }
  }
}

// A file that cannot be written (here: past the file size limit, after the
// first statement's PDF) fails the run, and the files it had written are
// taken away again, with the folder it created: the run can be made again.
TEST(RelkPdfEach, AFailedWriteTakesBackWhatTheRunWrote) {
  TempDir dir;
  dir.Write("STATEMENTS.STM", StatementFile());
  const std::string stm = (dir.Path() / "STATEMENTS.STM").string();
  CommandResult good = RunCommand({RelkPdf(), "--each", (dir.Path() / "good").string(), stm});
  ASSERT_EQ(good.status, 0) << good.err;
  const auto first = fs::file_size(dir.Path() / "good/1042-D400.pdf");
  ASSERT_GT(fs::file_size(dir.Path() / "good/1043-AB_12_7.pdf"), first);
  for (const char* folder : {"new", "old"}) {
    SCOPED_TRACE(folder);
    if (std::string(folder) == "old") dir.Write("old/letter.txt", "kept");
    const fs::path out = dir.Path() / folder;
    CommandResult r = RunWithFileSizeLimit(first, {"--each", out.string(), stm});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write " + (out / "1043-AB_12_7.pdf").string() +
                         ": File too large; nothing of this run was kept"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
    if (std::string(folder) == "new") {
      EXPECT_FALSE(fs::exists(out));
    } else {
      EXPECT_EQ(Names(out), std::set<std::string>{"letter.txt"});
    }
  }
}

}  // namespace
}  // namespace relk::test
