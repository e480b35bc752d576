// Data export: the menus, the three sources and formats, and the files
// they write, byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/codec.h"
#include "common/customer_file.h"
#include "common/screen.h"
#include "common/system_file.h"
#include "common/transaction_file.h"
#include "common/transcat_file.h"
#include "tests/support/harness.h"
#include "utility/functions.h"
#include "utility/traits.h"

namespace relk::test {
namespace {

// "·" stands for a blank.
std::string Blanks(std::string text) {
  // The dot takes two bytes in UTF-8, hence the replaced length of 2: the three bytes of "·0"
  // become " 0". Each pass removes one dot, so the loop ends even though it searches from the
  // start again.
  for (size_t p; (p = text.find("·")) != std::string::npos;) text.replace(p, 2, " ");
  return text;
}

// Lines joined with CR LF after each.
std::string Lines(const std::vector<std::string>& lines) {
  // An empty list gives an empty string, without a line end.
  std::string out;
  for (const std::string& l : lines) out += Blanks(l) + "\r\n";
  return out;
}

// The block notation of a DIF: " | " separates lines.
std::string DifLines(const std::vector<std::string>& blocks) {
  // A block is cut at its separators, so "-1,0 | BOT" becomes the two lines -1,0 and BOT. Blocks
  // need no separator between them, because each one starts new lines.
  std::vector<std::string> lines;
  for (const std::string& b : blocks) {
    size_t start = 0;
    // The search resumes 3 bytes on, the length of the separator.
    for (size_t p; (p = b.find(" | ", start)) != std::string::npos; start = p + 3)
      lines.push_back(b.substr(start, p - start));
    // What follows the last separator is a line too; a block without a separator is a single line.
    lines.push_back(b.substr(start));
  }
  return Lines(lines);
}

// The values are chosen so that the formats differ. TDATE is stored with the year first and
// becomes 12/31/89 in the DIF. The flags "0", "1", "1" are written as stored in formats 1 and 2,
// but as Y, N, N in the DIF.
TransactionRecord ExampleTransaction() {
  TransactionRecord t;
  t.TID = "C100";
  t.TDATE = "891231";
  t.TRANSID = 7;
  t.DESCR = "DUES";
  t.COMMENT = "";
  t.TOTAL = 25;
  t.SALESTAX = 1.5;
  t.SUMMARYNO = 8;
  t.QUANTITY = 1;
  t.TRANSCAT = 3;
  t.POSTED = "0";
  t.BILLED = "1";
  t.DELETED = "1";
  return t;
}

// BILLTO and AUTODATE are left at their defaults, which export as a blank text and as 0. SUMNO "7"
// has no leading blank, so its right alignment in the output comes from the export.
TransCatRecord Category(std::string title, double total) {
  TransCatRecord r;
  r.TITLE = std::move(title);
  r.FACTOR = 1;
  r.TAXABLE = "Y";
  r.AUTOBILL = "N";
  r.SUMNO = "7";
  r.USED = 3;
  r.TOTAL = total;
  r.QUANTITY = 2;
  r.ACTIVE = "A";
  r.BILLED = "1";
  return r;
}

// Shared by the tests that compare whole category DIFs. Its 13 names must agree with the 0,13
// given under VECTORS in those files.
const std::string kCategoryHeadingsDif =
    "-1,0 | BOT | 1,0 | \"CATNO\" | 1,0 | \"TITLE\" | 1,0 | \"FACTOR\" | 1,0 | \"TAXABLE\" | "
    "1,0 | \"AUTOBILL\" | 1,0 | \"CUSTID\" | 1,0 | \"AUTODATE\" | 1,0 | \"SUMNO\" | 1,0 | \"USED\" "
    "| "
    "1,0 | \"TOTAL\" | 1,0 | \"QUANTITY\" | 1,0 | \"ACTIVE\" | 1,0 | \"BILLED\"";

// A test writes its source files, types its way through the menus and compares the files that
// appear in DATA. RELK.SYS has to be in place before ExportData is called, which SetUp takes care
// of.
class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override { UseSystem(SampleSystemRecord()); }

  // Calling this again replaces RELK.SYS, which is how a test changes the ID title or
  // abbreviation. The .keep file gives the data folder a content before a source is written, so a
  // missing source can be tested in an existing folder.
  void UseSystem(SystemRecord r) {
    r.DATAPATH = "DATA\\";
    h.dir.Write("RELK.SYS", EncodeSystemRecord(r));
    h.dir.Write("DATA/.keep", "");
  }
  // An empty list still writes the file, with no bytes in it; a missing file is tested by not
  // calling this at all.
  void WriteCategories(const std::vector<TransCatRecord>& cats) {
    std::string bytes;
    for (const auto& c : cats) bytes += EncodeTransCat(c);
    h.dir.Write("DATA/TRANS.CAT", bytes);
  }
  void WriteTransactions(const std::string& name, const std::vector<TransactionRecord>& recs) {
    std::string bytes;
    for (const auto& t : recs) bytes += EncodeTransaction(t);
    h.dir.Write("DATA/" + name, bytes);
  }
  // Option, format, then (for transactions) the file name; 0 leaves.
  void Export(Context& ctx, char option, char format, const std::string& file = "") {
    // Export('3', '1', "month") types 3, 1 and month, with Enter after each. The further Enter
    // below takes the export menu's default and leaves.
    h.terminal.Type(std::string(1, option) + "\r" + std::string(1, format) + "\r");
    if (!file.empty()) h.terminal.Type(file + "\r");
    h.terminal.Press(keys::kEnter);
    // ScriptExhausted is not caught here, so an unexpected extra prompt fails the test instead of
    // passing as a normal stop.
    ExportData(ctx);
    EXPECT_TRUE(h.terminal.ScriptDone()) << h.Dump();
  }
  // The other overload takes a Context, for a test that has its own; this one uses the harness's.
  void Export(char option, char format, const std::string& file = "") {
    Export(h.ctx, option, format, file);
  }

  Harness h{UtilityTraits()};
};

TEST_F(ExportTest, WorkedExampleInEachFormat) {
  struct Case {
    char format;
    std::string file;
    std::string expected;
  };
  // One record in three forms. Format 1 quotes the padded texts, right-aligns the numbers and puts
  // a comma after the last field as well. Format 2 writes the same padded values one to a line,
  // without quotes. Format 3 trims the texts and writes plain numbers, so "·····25.00" becomes
  // 0,25 followed by V.
  const Case cases[] = {
      {'1', "DATA/MONTH.EX1",
       Lines({"\"C100········\",\"891231··\",····7,\"DUES··························\","
              "\"······························\",·····25.00,······1.50,····8,······1.00,····3,"
              "\"0\",\"1\",\"1\","})},
      {'2', "DATA/MONTH.EX2",
       Lines({"C100········", "891231··", "····7", "DUES··························",
              "······························", "·····25.00", "······1.50", "····8", "······1.00",
              "····3", "0", "1", "1"})},
      {'3', "DATA/MONTH.DIF",
       DifLines(
           {"TABLE | 0,1 | \"\" | VECTORS | 0,13 | \"\" | TUPLES | 0,1 | \"\" | DATA | 0,0 | \"\"",
            "-1,0 | BOT | 1,0 | \"CUSTID\" | 1,0 | \"TDATE\" | 1,0 | \"TRANSID\" | 1,0 | "
            "\"DESCR\" | 1,0 | \"COMMENT\" | 1,0 | \"TOTAL\" | 1,0 | \"SALESTAX\" | 1,0 | "
            "\"SUMMARYNO\" | 1,0 | \"QUANTITY\" | 1,0 | \"TRANSCAT\" | 1,0 | \"POSTED\" | "
            "1,0 | \"BILLED\" | 1,0 | \"DELETED\"",
            "-1,0 | BOT | 1,0 | \"C100\" | 1,0 | \"12/31/89\" | 0,7 | V | 1,0 | \"DUES\" | "
            "1,0 | \"\" | 0,25 | V | 0,1.5 | V | 0,8 | V | 0,1 | V | 0,3 | V | 1,0 | \"Y\" | "
            "1,0 | \"N\" | 1,0 | \"N\"",
            "-1,0 | EOD"})},
  };
  WriteTransactions("MONTH.TRN", {ExampleTransaction()});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The name typed in small letters and without an extension finds MONTH.TRN, and the exports
    // take its name: MONTH.EX1, MONTH.EX2 and MONTH.DIF.
    Export('3', c.format, "month");
    EXPECT_EQ(h.dir.Read(c.file), c.expected);
  }
}

TEST_F(ExportTest, EmptySourceGivesEmptyFilesAndADifWithNoTuples) {
  WriteCategories({});
  Export('1', '1');
  Export('1', '2');
  Export('1', '3');
  // Existence is checked apart from the contents, because an empty export must still leave a file
  // behind.
  EXPECT_TRUE(h.dir.Has("DATA/TRANSCAT.EX1"));
  EXPECT_EQ(h.dir.Read("DATA/TRANSCAT.EX1"), "");
  EXPECT_TRUE(h.dir.Has("DATA/TRANSCAT.EX2"));
  EXPECT_EQ(h.dir.Read("DATA/TRANSCAT.EX2"), "");
  // The DIF keeps its header and its row of headings; TUPLES is 0,0, so the headings are not
  // counted as a tuple.
  EXPECT_EQ(h.dir.Read("DATA/TRANSCAT.DIF"),
            DifLines({"TABLE | 0,1 | \"\" | VECTORS | 0,13 | \"\" | TUPLES | 0,0 | \"\" | DATA | "
                      "0,0 | \"\"",
                      kCategoryHeadingsDif, "-1,0 | EOD"}));
}

TEST_F(ExportTest, CategoriesSkipPlaceholdersAndKeepTheirNumbers) {
  // With two decimals this total needs 11 characters where the mask has 10, so format 1 puts a %
  // before it and writes it in full. The DIF has no mask and writes 0,10000000.
  TransCatRecord wide = Category("HUGE", 10000000);
  wide.BILLTO = "C100";
  wide.AUTODATE = 30;  // exported as stored
  wide.SUMNO = " 12";
  // HUGE stands third and keeps number 3 although the placeholder before it is skipped. TUPLES
  // counts the two categories written, not the three records read.
  WriteCategories({Category("DUES", 25), TransCatRecord::Placeholder(), wide});
  Export('1', '1');
  Export('1', '3');
  // The four letters and 26 blanks fill the title's 30 columns; the empty customer ID below is 12
  // blanks within its quotes.
  std::string title1 = "\"DUES" + std::string(26, ' ') + "\",";
  std::string title3 = "\"HUGE" + std::string(26, ' ') + "\",";
  std::string noBillTo = "\"" + std::string(12, ' ') + "\",";
  EXPECT_EQ(h.dir.Read("DATA/TRANSCAT.EX1"),
            Lines({"····1," + title1 + "······1.00,\"Y\",\"N\"," + noBillTo +
                       "·0,···7,····3,·····25.00,······2.00,\"A\",\"1\",",
                   "····3," + title3 +
                       "······1.00,\"Y\",\"N\",\"C100········\",30,··12,····3,"
                       "%10000000.00,······2.00,\"A\",\"1\","}));
  EXPECT_EQ(
      h.dir.Read("DATA/TRANSCAT.DIF"),
      DifLines({"TABLE | 0,1 | \"\" | VECTORS | 0,13 | \"\" | TUPLES | 0,2 | \"\" | DATA | "
                "0,0 | \"\"",
                kCategoryHeadingsDif,
                "-1,0 | BOT | 0,1 | V | 1,0 | \"DUES\" | 0,1 | V | 1,0 | \"Y\" | 1,0 | \"N\" | "
                "1,0 | \"\" | 0,0 | V | 0,7 | V | 0,3 | V | 0,25 | V | 0,2 | V | 1,0 | \"A\" | "
                "1,0 | \"1\"",
                "-1,0 | BOT | 0,3 | V | 1,0 | \"HUGE\" | 0,1 | V | 1,0 | \"Y\" | 1,0 | \"N\" | "
                "1,0 | \"C100\" | 0,30 | V | 0,12 | V | 0,3 | V | 0,10000000 | V | 0,2 | V | "
                "1,0 | \"A\" | 1,0 | \"1\"",
                "-1,0 | EOD"}));
}

TEST_F(ExportTest, AValueTooWideForItsMaskIsMarkedInFormatTwoToo) {
  WriteCategories({Category("HUGE", 10000000)});
  Export('1', '2');
  std::string ex2 = h.dir.Read("DATA/TRANSCAT.EX2");
  // The line ends on both sides show that the marked number stands alone on its line, with nothing
  // cut off.
  EXPECT_NE(ex2.find("\r\n%10000000.00\r\n"), std::string::npos) << ex2;
}

TEST_F(ExportTest, CustomersFollowTheIdTitleAndWriteNumbersInPlainDecimal) {
  SystemRecord sys = SampleSystemRecord();
  // The title names the files, CLIENT.EX1 and CLIENT.DIF, and the abbreviation goes into the DIF
  // heading CLITID, both in capitals.
  sys.IDTITLE = "client";
  sys.IDABBREV = "cli";
  UseSystem(sys);
  // Fields not set here keep their defaults; one of them is the 0 expected between the balance and
  // the year's figure.
  CustomerRecord c;
  c.TID = "A 12";
  c.NAME = "Ann Lee";
  c.EXEMPT = "N";
  c.CHARGES = 0.05;
  c.BALANCE = -1.5;
  c.YTD = 1234.567;  // rounded to cents in the DIF
  c.LATECHG = 1.5;
  c.ACTIVE = "A";
  h.dir.Write("DATA/CUSTOMER.MAS", EncodeCustomer(c));

  h.terminal.Type("9\r");  // refused: asked again
  // These keys are typed directly because Export has no place for the refused answer before them;
  // the second export below goes through it.
  h.terminal.Type("2\r1\r");
  h.terminal.Press(keys::kEnter);
  ExportData(h.ctx);
  Export('2', '3');

  std::string ex1 = h.dir.Read("DATA/CLIENT.EX1");
  // Fifteen characters cover the first field: two quotes, the 12 columns of the ID and the comma.
  EXPECT_EQ(ex1.substr(0, 15), "\"A 12        \",") << ex1;
  EXPECT_NE(ex1.find(Blanks(",\"N\",······0.05,·····-1.50,······0.00,···1234.57,")),
            std::string::npos)
      << ex1;
  EXPECT_NE(ex1.find(Blanks(",·1.50000,\"A\",")), std::string::npos) << ex1;
  // The first line end is also the end of the file, so the customer takes exactly one line.
  EXPECT_EQ(ex1.size(), ex1.find("\r\n") + 2);  // one line

  std::string dif = h.dir.Read("DATA/CLIENT.DIF");
  // The first -1,0 opens the row of headings, so the text before it is the header by itself.
  EXPECT_EQ(dif.substr(0, dif.find("-1,0")),
            DifLines({"TABLE | 0,1 | \"\" | VECTORS | 0,21 | \"\" | TUPLES | 0,1 | \"\" | DATA | "
                      "0,0 | \"\""}));
  EXPECT_NE(dif.find("BOT\r\n1,0\r\n\"CLITID\"\r\n1,0\r\n\"NAME\"\r\n"), std::string::npos);
  // REFERENCE is the last heading; finding a new BOT and the customer's ID right behind it shows
  // where the headings end and the data begins.
  EXPECT_NE(
      dif.find("1,0\r\n\"REFERENCE\"\r\n-1,0\r\nBOT\r\n1,0\r\n\"A 12\"\r\n1,0\r\n\"Ann Lee\"\r\n"),
      std::string::npos);
  // Plain decimal drops the zero before the point, so 0.05 is written .05. It also drops trailing
  // zeros, and 1234.567 becomes 1234.57.
  EXPECT_NE(dif.find("\"N\"\r\n0,.05\r\nV\r\n0,-1.5\r\nV\r\n0,0\r\nV\r\n0,1234.57\r\nV\r\n"),
            std::string::npos)
      << dif;
  EXPECT_NE(dif.find("0,1.5\r\nV\r\n1,0\r\n\"A\"\r\n"), std::string::npos);
  // Eleven characters are -1,0 and EOD with their line ends, 6 + 5.
  EXPECT_EQ(dif.substr(dif.size() - 11), "-1,0\r\nEOD\r\n");
}

TEST_F(ExportTest, ADoubleQuoteInsideATextIsDoubledInTheCommaDelimitedFile) {
  // The title holds both characters that matter in a comma delimited file. Its comma needs no
  // change inside the quotes, while its quote would otherwise end the field early.
  WriteCategories({Category("12\" PIPE, COPPER", 0)});
  Export('1', '1');
  Export('1', '3');
  std::string ex1 = h.dir.Read("DATA/TRANSCAT.EX1");
  // The title is 16 characters long and is padded to 30 before the quote is doubled. The 14 blanks
  // therefore stay, and the field comes out one character longer than the others.
  std::string expected = Blanks("····1,\"12\"\" PIPE, COPPER") + std::string(14, ' ') + "\",";
  EXPECT_EQ(ex1.substr(0, expected.size()), expected) << ex1;
  // The DIF writes the quote inside the text as it stands, undoubled.
  EXPECT_NE(h.dir.Read("DATA/TRANSCAT.DIF").find("\r\n\"12\" PIPE, COPPER\"\r\n"),
            std::string::npos);
}

TEST_F(ExportTest, MenusShowTheirTextsAndRefuseOtherAnswers) {
  WriteCategories({Category("DUES", 25)});
  h.terminal.Type("4\r1\r");  // 4 refused, then the format menu
  // The keys are meant to run out at the format menu; catching the exception leaves that menu on
  // the screen for the checks.
  try {
    ExportData(h.ctx);
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(h.At(7, 30, 20), "SELECT EXPORT FORMAT");
  EXPECT_EQ(h.At(10, 14, 51), "1 = Comma delimited fields and double quotes around");
  EXPECT_EQ(h.At(16, 14, 40), "    Lotus 1-2-3 and many other programs.");
  EXPECT_EQ(h.At(19, 14, 22), "Format (ESC to EXIT): ");
  // The frame's upper edge is drawn with character 220 and its lower edge with 223; the casts keep
  // codes above 127 from comparing as negative numbers.
  EXPECT_EQ(static_cast<uint8_t>(h.At(8, 12, 1)[0]), 220);
  EXPECT_EQ(static_cast<uint8_t>(h.At(18, 66, 1)[0]), 223);
  EXPECT_EQ(h.At(19, 36, 1), "1");  // the default
  EXPECT_EQ(h.Bg(19, 36), 3);       // highlighted (colour set)

  // Escape at the format menu goes back to the export menu.
  h.terminal.Type("1\r");
  // This is a new call, so the script picks option 1 again before Escape; the keys then run out at
  // the export menu.
  h.terminal.Press(keys::kEscape);
  try {
    ExportData(h.ctx);
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(h.At(7, 34, 11), "EXPORT MENU");
  EXPECT_EQ(h.At(10, 27, 8), "0 - Exit");
  EXPECT_EQ(h.At(11, 27, 26), "1 - Transaction Categories");
  EXPECT_EQ(h.At(12, 27, 20), "2 - Customer Records");
  EXPECT_EQ(h.At(13, 27, 20), "3 - Transaction File");
  EXPECT_EQ(h.At(16, 27, 8), "Option: ");
  EXPECT_EQ(static_cast<uint8_t>(h.At(8, 25, 1)[0]), 220);
  EXPECT_EQ(static_cast<uint8_t>(h.At(15, 54, 1)[0]), 223);
  EXPECT_EQ(static_cast<uint8_t>(h.At(12, 54, 1)[0]), 222);
  EXPECT_EQ(h.Fg(10, 27), 14);
}

// A file system that looks at the screen when an export file is written.
class WatchedWrites : public FileSystem {
 public:
  WatchedWrites(const std::filesystem::path& root, std::function<void()> watch)
      : FileSystem(root), watch_(std::move(watch)) {}
  // The watcher runs before the bytes are passed on, while the progress message should still be
  // up. The write itself then happens as usual, so the export completes.
  bool ReplaceWhole(std::string_view name, std::string_view bytes) override {
    watch_();
    return FileSystem::ReplaceWhole(name, bytes);
  }

 private:
  std::function<void()> watch_;
};

TEST_F(ExportTest, ShowsTheFileItIsCreatingAndEndsWithoutAMessage) {
  WriteTransactions("MONTH.TRN", {ExampleTransaction()});
  std::string creating, moment;
  // The lambda copies the rows into locals outside it, because the menu has replaced them by the
  // time ExportData stops. Those locals are declared before the file system that holds the lambda,
  // so they outlive it.
  WatchedWrites fs(h.dir.Path(), [&] {
    creating = h.Row(9);
    moment = h.Row(11);
  });
  // A second context shares the harness's console, printer and clock and differs in its file
  // system.
  Context ctx(h.con, h.printer, fs, h.clock, h.launcher, UtilityTraits());
  h.terminal.Type("3\r3\rmonth\r");
  try {
    ExportData(ctx);
  } catch (const ScriptExhausted&) {
  }
  std::string name = "CREATING DATA\\MONTH.DIF";
  EXPECT_EQ(TrimBlanks(creating), name);
  // CentreColumn counts columns from 1 and find counts from 0, hence the 1 taken off.
  EXPECT_EQ(creating.find('C'), static_cast<size_t>(CentreColumn(name) - 1));
  EXPECT_EQ(moment.substr(28, 22), "One Moment, Please ...");
  EXPECT_TRUE(h.dir.Has("DATA/MONTH.DIF"));
  EXPECT_EQ(h.At(7, 34, 11), "EXPORT MENU");  // straight back to the menu
  EXPECT_EQ(h.terminal.Bells(), 0);
}

TEST_F(ExportTest, MissingSourcesGetTheirMessages) {
  struct Case {
    char option;
    std::string message;
  };
  // The transaction file has no case here because it is picked by name, and the picker has its own
  // message.
  const Case cases[] = {
      {'1', "Transaction Catagory File Not Found!!!"},
      {'2', "Customer Master File Not Found!!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Option and format are both answered before the missing source is reported; the script ends
    // while the message waits for its key.
    h.terminal.Type(std::string(1, c.option) + "\r1\r");
    try {
      ExportData(h.ctx);
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(h.At(9, CentreColumn(c.message), static_cast<int>(c.message.size())), c.message)
        << h.Dump();
    EXPECT_EQ(h.At(10, 26, 27), "Depress KEY to continue ...");
    // Any key goes back to the export menu.
    h.terminal.Type(std::string(1, c.option) + "\r1\rx\r");
    ExportData(h.ctx);
    // The x answers the message and the last Enter leaves the export menu, so a leftover key would
    // mean the message led elsewhere.
    EXPECT_TRUE(h.terminal.ScriptDone());
  }
  EXPECT_FALSE(h.dir.Has("DATA/TRANSCAT.EX1"));
  EXPECT_FALSE(h.dir.Has("DATA/CUSTOMER.EX1"));
}

TEST_F(ExportTest, AMissingTransactionFileCannotBePicked) {
  // Export type 3 asks for a file after the format, and the picker refuses the name itself, so the
  // export does not start.
  h.terminal.Type("3\r1\rnone\r");
  try {
    ExportData(h.ctx);
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(h.At(7, 15, 36), "File Not Found!  Key to CONTINUE ...") << h.Dump();
  h.terminal.Press("x");
  h.terminal.Press(keys::kEscape);  // leaves the picker for the export menu
  h.terminal.Press(keys::kEnter);
  ExportData(h.ctx);
  EXPECT_FALSE(h.dir.Has("DATA/NONE.EX1"));
}

// A file system whose whole-file writes fail, as on a full disk or a
// read-only folder (the tests may run with rights that ignore modes).
class FailingWrites : public FileSystem {
 public:
  using FileSystem::FileSystem;
  // It reports failure without touching the disk, which is why an existing target must survive.
  bool ReplaceWhole(std::string_view, std::string_view) override { return false; }
};

TEST_F(ExportTest, AnUnwritableTargetIsReportedAndTheOldFileStays) {
  WriteCategories({Category("DUES", 25)});
  h.dir.Write("DATA/TRANSCAT.EX1", "old export\r\n");
  FailingWrites fs(h.dir.Path());
  // The context reads through the same file system, so the category file is found as usual and the
  // failure comes at the write.
  Context ctx(h.con, h.printer, fs, h.clock, h.launcher, UtilityTraits());
  h.terminal.Type("1\r1\r");
  try {
    ExportData(ctx);
  } catch (const ScriptExhausted&) {
  }
  std::string message = "Unable to Write DATA\\TRANSCAT.EX1!!!";
  EXPECT_EQ(h.At(9, CentreColumn(message), static_cast<int>(message.size())), message) << h.Dump();
  EXPECT_EQ(h.terminal.Bells(), 1);
  // The failure is met a second time, now with a key to answer it and an Enter to leave the menu.
  // The old contents are compared after both attempts.
  h.terminal.Type("1\r1\rx\r");
  ExportData(ctx);
  EXPECT_TRUE(h.terminal.ScriptDone());
  EXPECT_EQ(h.dir.Read("DATA/TRANSCAT.EX1"), "old export\r\n");
}

TEST_F(ExportTest, WithoutASystemFileTheFunctionEnds) {
  std::filesystem::remove(h.dir.Path() / "RELK.SYS");
  // The key for the message is queued first; without it the wait would throw ScriptExhausted
  // instead of ProgramExit.
  h.terminal.Press("x");
  EXPECT_THROW(ExportData(h.ctx), ProgramExit);
  EXPECT_EQ(h.At(7, 20, 34), "A SYSTEM file has not been found!!");
}

}  // namespace
}  // namespace relk::test
