/*
 * Drives option 1 of the utility menu with scripted keys and checks the screen, the saved RELK.SYS
 * and the running settings. A test writes a starting record or leaves the file out, types all its
 * keys in advance, and runs until the program asks for a key that is not there. The screen is then
 * frozen at that prompt, so the last key typed decides what can be checked. Tests of a completed
 * save go through EditAndSave and must end at the menu; tests of a prompt, hint or refusal stop
 * earlier, mostly through StoppedAt. Expected strings are padded because the record has
 * fixed-width fields.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "common/screen.h"
#include "tests/utility/start_support.h"
#include "utility/system_file_screen.h"
#include "utility/traits.h"

namespace relk {
namespace {

using test::Utility;

const std::string kBack(keys::kBackspace);
const std::string kEsc(keys::kEscape);
// 156 is the pound sign's single byte in code page 437. The count-and-character constructor gives
// one byte, where a literal in a UTF-8 source would give two and no longer fit the currency field
// beside its blank.
const std::string kPound(1, static_cast<char>(156));

// Decodes what is on disk, not the program's own copy, so a change that was never written shows up
// as the old value. Text fields come back at full width with trailing blanks.
SystemRecord Saved(const Utility& h) {
  return DecodeSystemRecord(h.dir.Read("RELK.SYS"));
}

// Option 1 from the utility menu: the keys of page 1, 0 there, the keys of
// page 2, 0 there (the save); the flow stops back at the utility menu.
struct Maintenance : Utility {
  // Without a start record no RELK.SYS exists, and the pages open with the values of a new file.
  explicit Maintenance(std::optional<SystemRecord> start = std::nullopt) {
    if (start) WriteSystemFile(*start);
  }
  // afterSave answers what the save asks (the folder of a new data path).
  SystemRecord EditAndSave(const std::string& page1, const std::string& page2,
                           const std::string& afterSave = "") {
    // Each edit in page1 and page2 brings its own line number and Enters, such as "9\rc\r".
    // afterSave comes last because its question appears only after the second 0.
    terminal.Type("1\r" + page1 + "0\r" + page2 + "0\r" + afterSave);
    RunToPrompt();
    // One Enter too few or too many stops the run elsewhere, and the file read next could still be
    // the old one. The dump then shows where the keys ran out.
    EXPECT_EQ(At(8, 34, 12), "UTILITY MENU") << Dump();
    return Saved(*this);
  }
};

TEST(SystemFileMaintenance, ZeroOnBothPagesCreatesTheNewFile) {
  Maintenance h;
  h.terminal.Type("1\r\r\r");  // Enter keeps the default 0 on both pages
  h.RunToPrompt();
  std::string bytes = h.dir.Read("RELK.SYS");
  EXPECT_EQ(bytes, EncodeSystemRecord(SystemRecord::NewFile()));
  // Asserted, not just expected, because substr throws when its start lies past the end of a
  // shorter string.
  ASSERT_EQ(bytes.size(), 386u);
  EXPECT_EQ(bytes.substr(0, 172), std::string(172, ' '));  // fields 1 to 8 blank
  EXPECT_EQ(bytes.substr(172, 3), "MNC");
  EXPECT_EQ(bytes.substr(175, 16), std::string(16, '\0'));  // fields 12 and 13: 0
  // One byte for the date format A, then the two-byte currency symbol.
  EXPECT_EQ(bytes.substr(191, 3), "A$ ");
  EXPECT_EQ(bytes.substr(194, 30), PadTo("Thank You For Your Business", 30));
  EXPECT_EQ(bytes.substr(224, 30), PadTo("%", 30));
  EXPECT_EQ(bytes.substr(254, 12), PadTo("STATEMENT", 12));
  EXPECT_EQ(bytes.substr(266, 30), PadTo("Your Account Is Past Due", 30));
  EXPECT_EQ(bytes.substr(296, 30), PadTo("Please Give It Your Attention", 30));
  EXPECT_EQ(bytes.substr(326, 24), std::string(24, '\0'));  // fields 21 to 23: 0
  // Eight bytes of ID title, three of abbreviation, and a last one at offset 361 that has no line
  // on either page.
  EXPECT_EQ(bytes.substr(350, 12), "CUSTOMERCUS ");
  EXPECT_EQ(bytes.substr(362), std::string(24, ' '));
  EXPECT_EQ(h.At(8, 34, 12), "UTILITY MENU");
}

TEST(SystemFileMaintenance, PagesShowLabelsAndValuesAtTheirPlaces) {
  SystemRecord r = test::SampleSystemRecord();
  r.DATAPATH = "C:\\DATA\\";
  r.LASTSTMT = 1234;
  r.MINPAYFACTOR = 0.08;
  r.MINPAYAMOUNT = 123.4;
  // The record holds only the letter; page 2 has to show it as DD/MM/YY.
  r.DATEFORMAT = "B";
  Maintenance h(r);
  std::filesystem::create_directory(h.dir.Path() / "DATA");  // C:\DATA\ is there
  h.terminal.Type("1\r");
  h.RunToPrompt();
  EXPECT_EQ(h.At(3, 28, 23), "SYSTEM FILE MAINTENANCE") << h.Dump();
  EXPECT_EQ(h.Fg(3, 28), 14);
  EXPECT_EQ(h.con.At(4, 10).ch, 220);
  EXPECT_EQ(h.con.At(4, 71).ch, 220);
  EXPECT_EQ(h.con.At(21, 10).ch, 223);
  EXPECT_EQ(h.con.At(20, 71).ch, 222);
  EXPECT_EQ(h.Fg(4, 10), 12);
  struct Place {
    int row;
    const char* label;
    int col;
    std::string value;
  };
  const Place page1[] = {
      {6, " 1. Company Name: ", 35, "Harbor Supply Company"},
      {7, " 2. Company Address 1: ", 35, "100 Main Street"},
      {8, " 3. Company Address 2: ", 35, ""},
      {9, " 4. Company City: ", 35, "Springfield"},
      {10, " 5. Company State: ", 35, "IL"},
      {11, " 6. Company ZIP: ", 35, "62701"},
      {12, " 7. Company Telephone: ", 35, "(217) 555-0100"},
      {14, " 8. Data Drive/Path Specification: ", 48, "C:\\DATA\\"},
      {15, " 9. Mono Or Color Display (M or C): ", 48, "C"},
      {16, "10. Preprinted Name on Statements (Y or N): ", 56, "N"},
      {17, "11. Statement Format (A through J): ", 49, "C"},
      {18, "12. Last Statement Number: ", 39, "  1234"},
      {19, "13. Sales Tax (e.g., .06): ", 39, "  0.06000"},
  };
  for (const Place& p : page1) {
    std::string label = p.label;
    EXPECT_EQ(h.At(p.row, 12, static_cast<int>(label.size())), label);
    EXPECT_EQ(h.Fg(p.row, 12), 14);
    // One cell more than the value is compared, so leftover text behind it fails the test. For an
    // empty value this checks a single blank.
    EXPECT_EQ(h.At(p.row, p.col, static_cast<int>(p.value.size()) + 1), p.value + " ") << label;
    if (!p.value.empty()) {
      EXPECT_EQ(h.Fg(p.row, p.col), 15) << label;
    }
  }
  EXPECT_EQ(h.At(22, 12, 31), "Line to Change (0 when DONE):  ");
  // The answer takes two characters: the default 0 and one filler cell.
  EXPECT_EQ(h.At(22, 43, 2), "0" + std::string(1, static_cast<char>(176)));  // its width
  EXPECT_EQ(h.Bg(22, 43), 3);
  EXPECT_EQ(h.con.Row(), 22);
  // The prompt's 31 characters start at column 12, so the answer begins at 12 + 31 = 43.
  EXPECT_EQ(h.con.Col(), 43);

  // Page 2 needs a run of its own, since the first one has stopped on page 1. The extra Enter
  // accepts the default 0 there.
  Maintenance h2(r);
  std::filesystem::create_directory(h2.dir.Path() / "DATA");
  h2.terminal.Type("1\r\r");
  h2.RunToPrompt();
  const Place page2[] = {
      {6, " 14. Minimum Payment Factor: ", 47, "0.08000"},
      {7, " 15. Minimum Payment Amount: ", 42, "   123.40"},
      {8, " 16. Date Format: ", 35, "DD/MM/YY"},
      {9, " 17. Currency Symbol: ", 35, "$ "},
      {10, " 18. Footer Line 1: ", 35, "Thank You For Your Business"},
      {11, " 19. Footer Line 2: ", 35, "%"},
      {12, " 20. Billing Header: ", 35, "STATEMENT"},
      {13, " 21. Late Message 1: ", 35, "Your Account Is Past Due"},
      {14, " 22. Late Message 2: ", 35, "Please Give It Your Attention"},
      {15, " 23. ID Title/Name: ", 35, "CUSTOMER"},
      {16, " 24. ID Abbreviation: ", 35, "CUS"},
  };
  for (const Place& p : page2) {
    std::string label = p.label;
    EXPECT_EQ(h2.At(p.row, 12, static_cast<int>(label.size())), label) << h2.Dump();
    EXPECT_EQ(h2.At(p.row, p.col, static_cast<int>(p.value.size()) + 1), p.value + " ") << label;
  }
  EXPECT_EQ(h2.Row(17), h2.Row(18));  // page 1's lines are gone
  EXPECT_EQ(h2.At(3, 28, 23), "SYSTEM FILE MAINTENANCE");
  EXPECT_EQ(h2.At(22, 12, 31), "Line to Change (0 when DONE):  ");
}

// The path is put in capitals and ends in a backslash, unless it is empty, a bare drive or already
// has one. The field holds 20 characters and one is kept for the backslash: of the 20 letters a to
// t typed here, 19 stay and the backslash fills the last place.
TEST(SystemFileMaintenance, DataPathRule) {
  struct Case {
    std::string stored;
    std::string keys;  // the answer at line 8
    std::string expected;
  };
  const Case cases[] = {
      {"", "c:data\r", "C:DATA\\"},
      {"", "C:\r", "C:"},
      {"", "abcdefghijklmnopqrst\r", "ABCDEFGHIJKLMNOPQRS\\"},
      {"", "\r", ""},
      {"C:\\OLD\\", kBack + "\r", ""},  // the default dropped, nothing typed
      {"C:\\OLD\\", "\r", "C:\\OLD\\"},
      {"", "d:\\acct\\\r", "D:\\ACCT\\"},
  };
  for (const Case& c : cases) {
    SystemRecord r = test::SampleSystemRecord();
    r.DATAPATH = c.stored;
    Maintenance h(r);
    // The stored folder is there; a new one is made when the save asks
    // (Enter: "Y").
    std::filesystem::create_directory(h.dir.Path() / "OLD");
    // These paths raise no folder question. An Enter typed for them anyway would go to the utility
    // menu instead.
    const bool there = c.expected.empty() || c.expected == "C:" || c.expected == "C:\\OLD\\";
    SystemRecord saved = h.EditAndSave("8\r" + c.keys, "", there ? "" : "\r");
    EXPECT_EQ(saved.DATAPATH, PadTo(c.expected, 20)) << c.keys;
    // The save also updates the running settings, where the path stands without the padding of the
    // record.
    EXPECT_EQ(h.ctx.settings.dataPrefix, c.expected) << c.keys;
  }
  EXPECT_EQ(DataPathRule(std::string(19, 'A')), std::string(19, 'A') + "\\");
  // The colon marks a bare drive, not the length: "AB" is just as short but counts as a folder and
  // gets its backslash.
  EXPECT_EQ(DataPathRule("A:"), "A:");
  EXPECT_EQ(DataPathRule("AB"), "AB\\");
}

TEST(SystemFileMaintenance, ANewDataPathsFolderIsMadeWhenTheSaveAsks) {
  struct Case {
    std::string path;  // typed at line 8
    std::string question;
    std::string folder;  // made, below the installation
  };
  const Case cases[] = {
      {"acct", "Folder ACCT\\ Does Not Exist. Create It (Y or N): ", "ACCT"},
      {"c:\\co\\acct\\", "Folder C:\\CO\\ACCT\\ Does Not Exist. Create It (Y or N): ", "CO/ACCT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SystemRecord r = test::SampleSystemRecord();
    // Starting without a path makes the typed one a change, and no folder for it exists yet.
    r.DATAPATH = "";
    const std::string before = EncodeSystemRecord(r);
    // The keys EditAndSave would type, spelled out because these runs end at the question or back
    // at the line prompt, where its check for the menu would fail.
    const std::string keys = "1\r8\r" + c.path + "\r0\r0\r";
    {
      Maintenance h(r);
      h.terminal.Type(keys);
      h.RunToPrompt();
      const int col = 12;
      // One cell beyond the question shows the offered answer, Y.
      EXPECT_EQ(h.At(22, col, static_cast<int>(c.question.size()) + 1), c.question + "Y")
          << h.Dump();
    }
    // "N" or Escape: nothing saved, nothing made, the line prompt again.
    for (const std::string& no : {std::string("N\r"), kEsc}) {
      // A new installation for each refusal, so neither answer sees what the other left behind.
      Maintenance h(r);
      h.terminal.Type(keys + no);
      h.RunToPrompt();
      EXPECT_EQ(h.At(22, 12, 29), "Line to Change (0 when DONE):") << h.Dump();
      EXPECT_EQ(h.dir.Read("RELK.SYS"), before);
      EXPECT_FALSE(std::filesystem::exists(h.dir.Path() / c.folder));
    }
    // Enter ("Y"): made, then saved.
    Maintenance h(r);
    SystemRecord saved = h.EditAndSave("8\r" + c.path + "\r", "", "\r");
    // The second case needs two levels, CO and ACCT below it, so the missing parent folder must be
    // made as well.
    EXPECT_TRUE(std::filesystem::is_directory(h.dir.Path() / c.folder));
    EXPECT_EQ(TrimBlanks(saved.DATAPATH), ToUpper(c.path.back() == '\\' ? c.path : c.path + "\\"));
  }
}

TEST(SystemFileMaintenance, LineEditorsAndTheirRules) {
  struct Case {
    const char* what;
    std::string page1;
    std::string page2;
    std::function<void(const SystemRecord&)> check;
  };
  const Case cases[] = {
      {"line 1 free text, trimmed", "1\r  Acme Co \r", "",
       [](const SystemRecord& s) { EXPECT_EQ(s.COMPANY, PadTo("Acme Co", 30)); }},
      {"line 5 capitals", "5\rohio\r", "",
       [](const SystemRecord& s) { EXPECT_EQ(s.STATE, PadTo("OHIO", 15)); }},
      {"line 6 offers 00000-0000 when blank", "6\r\r", "",
       [](const SystemRecord& s) { EXPECT_EQ(s.ZIP, "00000-0000"); }},
      {"line 6 capitals", "6\rk1a 0b1\r", "",
       [](const SystemRecord& s) { EXPECT_EQ(s.ZIP, PadTo("K1A 0B1", 10)); }},
      {"line 9 c is colour", "9\rc\r", "",
       [](const SystemRecord& s) { EXPECT_EQ(s.DISPLAY, "C"); }},
      {"line 9 anything else is mono", "9\rq\r", "",
       [](const SystemRecord& s) { EXPECT_EQ(s.DISPLAY, "M"); }},
      {"line 10 y", "10\ry\r", "", [](const SystemRecord& s) { EXPECT_EQ(s.PREPRINTED, "Y"); }},
      {"line 10 other", "10\rz\r", "", [](const SystemRecord& s) { EXPECT_EQ(s.PREPRINTED, "N"); }},
      {"line 12 whole number", "12\r4711\r", "",
       [](const SystemRecord& s) { EXPECT_EQ(s.LASTSTMT, 4711); }},
      {"line 13 decimal", "13\r.06\r", "",
       [](const SystemRecord& s) { EXPECT_EQ(s.TAXRATE, 0.06); }},
      {"line 14", "", "14\r.085\r",
       [](const SystemRecord& s) { EXPECT_EQ(s.MINPAYFACTOR, 0.085); }},
      {"line 15", "", "15\r25.5\r", [](const SystemRecord& s) { EXPECT_EQ(s.MINPAYAMOUNT, 25.5); }},
      {"line 16 b", "", "16\rb\r", [](const SystemRecord& s) { EXPECT_EQ(s.DATEFORMAT, "B"); }},
      {"line 16 other", "", "16\rq\r", [](const SystemRecord& s) { EXPECT_EQ(s.DATEFORMAT, "A"); }},
      {"line 17 C kr", "", "17\rc\rkr\r",
       [](const SystemRecord& s) { EXPECT_EQ(s.CURRENCY, "KR"); }},
      {"line 17 C empty", "", "17\rc\r\r",
       [](const SystemRecord& s) { EXPECT_EQ(s.CURRENCY, "  "); }},
      {"line 17 B", "", "17\rb\r",
       [](const SystemRecord& s) { EXPECT_EQ(s.CURRENCY, kPound + " "); }},
      {"line 17 C x then A", "", "17\rc\rx\r17\r\r",
       [](const SystemRecord& s) { EXPECT_EQ(s.CURRENCY, "$ "); }},
      {"line 18 emptied", "", "18\r" + kBack + "\r",
       [](const SystemRecord& s) { EXPECT_EQ(s.FOOTER1, std::string(30, ' ')); }},
      {"line 20", "", "20\rINVOICE\r",
       [](const SystemRecord& s) { EXPECT_EQ(s.BILLHEADER, PadTo("INVOICE", 12)); }},
      {"line 23 capitals", "", "23\rclient\r",
       [](const SystemRecord& s) { EXPECT_EQ(s.IDTITLE, "CLIENT  "); }},
      {"line 23 empty", "", "23\r" + kBack + "\r",
       [](const SystemRecord& s) { EXPECT_EQ(s.IDTITLE, "CUSTOMER"); }},
      {"line 24 capitals", "", "24\rcl\r",
       [](const SystemRecord& s) { EXPECT_EQ(s.IDABBREV, "CL "); }},
      {"line 24 empty", "", "24\r" + kBack + "\r",
       [](const SystemRecord& s) { EXPECT_EQ(s.IDABBREV, "CUS"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Maintenance h;
    c.check(h.EditAndSave(c.page1, c.page2));
  }
}

// Runs option 1 with the keys and stops where they run out.
std::unique_ptr<Maintenance> StoppedAt(const std::string& keys,
                                       std::optional<SystemRecord> start = std::nullopt) {
  // Held by pointer so that the fixture keeps one address and need not be movable. Unlike
  // EditAndSave, nothing is checked here about where the run stops.
  auto h = std::make_unique<Maintenance>(start);
  h->terminal.Type(keys);
  h->RunToPrompt();
  return h;
}

TEST(SystemFileMaintenance, StatementFormatRefusesAndThenTakesX) {
  const SystemRecord r = test::SampleSystemRecord();
  {
    // Q is asked again: the hint stays over the line prompt.
    auto hRun = StoppedAt("1\r11\rq\r", r);
    Maintenance& h = *hRun;
    EXPECT_EQ(h.At(22, 12, 48), "A=DF50, B=DF51, C=GENERIC, SEE MANUAL FOR OTHERS") << h.Dump();
    EXPECT_EQ(h.Fg(22, 12), 15);
    EXPECT_EQ(h.At(17, 49, 1), "C");  // the default offered again
    EXPECT_EQ(h.con.Row(), 17);
  }
  {
    auto hRun = StoppedAt("1\r11\rq\rx\r", r);
    Maintenance& h = *hRun;
    EXPECT_EQ(h.At(17, 49, 1), "X");
    EXPECT_EQ(h.At(22, 12, 31), "Line to Change (0 when DONE):  ") << h.Dump();
    // The hint reaches column 59, the prompt with its answer only column 44. Columns 45 to 70, up
    // to the frame at 71, must be blanked or the end of the hint would remain.
    EXPECT_EQ(h.At(22, 45, 26), std::string(26, ' '));
    EXPECT_EQ(h.Fg(22, 12), 14);
  }
  {
    Maintenance h(r);
    EXPECT_EQ(h.EditAndSave("11\rq\rx\r", "").STMTFORMAT, "X");
  }
}

TEST(SystemFileMaintenance, CurrencyAndDateHints) {
  {
    auto hRun = StoppedAt("1\r0\r17\r");
    Maintenance& h = *hRun;
    EXPECT_EQ(h.At(22, 12, 27), "A = $, B = " + kPound + ", C = SPECIFY: ") << h.Dump();
    // A is offered even when the record holds another symbol, so a plain Enter at this hint sets
    // the currency to $.
    EXPECT_EQ(h.At(22, 39, 1), "A");
    EXPECT_EQ(h.Fg(22, 12), 15);
  }
  {
    auto hRun = StoppedAt("1\r0\r17\rc\r");
    Maintenance& h = *hRun;
    EXPECT_EQ(h.At(22, 12, 35), "Enter A Maximum Of Two Characters: ") << h.Dump();
    EXPECT_EQ(h.con.Col(), 48);
  }
  {
    auto hRun = StoppedAt("1\r0\r17\rc\rkr\r");
    Maintenance& h = *hRun;
    EXPECT_EQ(h.At(9, 35, 2), "KR");
    EXPECT_EQ(h.At(22, 12, 31), "Line to Change (0 when DONE):  ") << h.Dump();
    // The entry prompt and its answer ran past column 45, where a redraw of the shorter line
    // prompt alone would leave their ends standing.
    EXPECT_EQ(h.At(22, 45, 20), std::string(20, ' '));  // nothing of the entry left
  }
  {
    auto hRun = StoppedAt("1\r0\r16\r");
    Maintenance& h = *hRun;
    EXPECT_EQ(h.At(22, 12, 28), "A = MM/DD/YY, B = DD/MM/YY: ") << h.Dump();
    // The hint has 28 characters from column 12, so the answer begins at 40.
    EXPECT_EQ(h.con.Col(), 40);
  }
  {
    auto hRun = StoppedAt("1\r0\r16\rb\r");
    Maintenance& h = *hRun;
    EXPECT_EQ(h.At(8, 35, 8), "DD/MM/YY");
    EXPECT_EQ(h.At(22, 12, 31), "Line to Change (0 when DONE):  ") << h.Dump();
    EXPECT_EQ(h.At(22, 45, 20), std::string(20, ' '));
  }
}

TEST(SystemFileMaintenance, LinePromptReadsTwoCharactersAsANumber) {
  {
    // .5 on page 1 does nothing; 14 on page 1 asks again; "1." edits line 1.
    auto hRun = StoppedAt("1\r.5\r14\r1.\rNew Name\r");
    Maintenance& h = *hRun;
    EXPECT_EQ(h.At(6, 35, 8), "New Name") << h.Dump();
    EXPECT_EQ(h.At(17, 12, 4), "11. ");  // still page 1
    EXPECT_EQ(h.con.Row(), 22);
  }
  {
    // 13 on page 2 asks again; a third character is not taken.
    auto hRun = StoppedAt("1\r0\r13\r145\r");
    Maintenance& h = *hRun;
    EXPECT_EQ(h.At(6, 12, 4), " 14.") << h.Dump();
    EXPECT_EQ(h.con.Row(), 6);  // line 14 is being edited
    EXPECT_EQ(h.con.Col(), 47);
  }
}

TEST(SystemFileMaintenance, EscapeLeavesTheFileUntouchedAndStartsOverNextTime) {
  SystemRecord r = test::SampleSystemRecord();
  for (const std::string& escape : {kEsc, "24\r" + kEsc}) {
    Maintenance h(r);
    std::string before = h.dir.Read("RELK.SYS");
    // Both pages are changed first, which shows that the 0 leaving page 1 saves nothing by itself.
    h.terminal.Type("1\r1\rChanged\r9\rm\r0\r18\rOther\r" + escape);
    h.RunToPrompt();
    EXPECT_EQ(h.At(8, 34, 12), "UTILITY MENU");
    EXPECT_EQ(h.dir.Read("RELK.SYS"), before);
    EXPECT_EQ(h.Bg(8, 34), 1);  // colours as before
    // Choosing option 1 again in the same session must show the stored values, not the edits just
    // abandoned.
    auto againRun = StoppedAt("1\r1\rChanged\r9\rm\r0\r18\rOther\r" + escape + "1\r", r);
    Maintenance& again = *againRun;
    EXPECT_EQ(again.At(6, 35, 22), "Harbor Supply Company ") << again.Dump();
    EXPECT_EQ(again.At(15, 48, 1), "C");
  }
  // Escape inside an editor of page 1 of a new file: no file is made.
  Maintenance none;
  // Without a file the start is a new record in memory, and only a save may put it on disk.
  none.terminal.Type("1\r1\rAcme" + kEsc);
  none.RunToPrompt();
  EXPECT_FALSE(none.dir.Has("RELK.SYS"));
  EXPECT_EQ(none.At(8, 34, 12), "UTILITY MENU");
}

TEST(SystemFileMaintenance, FieldsWithoutALineAreCarriedAndTheReservedAreaBlanked) {
  std::string bytes = EncodeSystemRecord(test::SampleSystemRecord());
  // A number and, at offset 361, a byte that neither page can edit. Both get values unlike the
  // defaults 0 and blank, so a save that filled them in afresh would be noticed.
  double f21 = -7.25;
  std::memcpy(bytes.data() + 326, &f21, 8);
  bytes[361] = '\x01';
  bytes.replace(362, 24, PadTo("reserved junk", 24));
  // The plain fixture is used because these bytes are written raw; Maintenance takes a decoded
  // record.
  Utility h;
  h.dir.Write("RELK.SYS", bytes);
  h.terminal.Type("1\r1\rAcme\r0\r0\r");
  h.RunToPrompt();
  std::string saved = h.dir.Read("RELK.SYS");
  ASSERT_EQ(saved.size(), 386u);
  EXPECT_EQ(saved.substr(326, 8), bytes.substr(326, 8));
  EXPECT_EQ(saved[361], '\x01');
  EXPECT_EQ(saved.substr(362), std::string(24, ' '));
  EXPECT_EQ(saved.substr(0, 30), PadTo("Acme", 30));
  // Everything between the 30 bytes of the company name and offset 326 must come through decoding
  // and encoding unchanged.
  EXPECT_EQ(saved.substr(30, 326 - 30), bytes.substr(30, 326 - 30));
}

TEST(SystemFileMaintenance, SavingSwitchesTheColoursAtOnce) {
  Maintenance h;  // no file: monochrome
  h.EditAndSave("9\rc\r", "");
  EXPECT_EQ(h.Bg(8, 34), 1);
  EXPECT_EQ(h.Fg(8, 34), 14);
  EXPECT_EQ(h.Fg(9, 23), 12);
  EXPECT_EQ(h.Bg(19, 35), 3);
  // Runs on from the menu in the same session, so the switch back to monochrome starts from the
  // colours of the first save.
  h.EditAndSave("9\rm\r", "");
  EXPECT_EQ(h.Bg(8, 34), 0);
  EXPECT_EQ(h.Fg(8, 34), 15);
  EXPECT_EQ(h.Bg(19, 35), 0);
  EXPECT_EQ(h.ctx.settings.displayCode, 'M');
}

// A file system that refuses the first whole-file writes.
struct RefusingFiles : FileSystem {
  using FileSystem::FileSystem;
  // With 1, the first save gets false and writes nothing, and the next one goes through to the
  // real file system.
  int refusals = 1;
  bool ReplaceWhole(std::string_view name, std::string_view bytes) override {
    if (refusals > 0) {
      --refusals;
      return false;
    }
    return FileSystem::ReplaceWhole(name, bytes);
  }
};

TEST(SystemFileMaintenance, AFailedSaveSaysSoAndCanBeTriedAgain) {
  for (bool retry : {false, true}) {
    Utility h;
    h.WriteSystemFile(test::SampleSystemRecord());
    std::string before = h.dir.Read("RELK.SYS");
    RefusingFiles files(h.dir.Path());
    // The fixture's screen, printer, clock and launcher are reused, but the context has to be
    // built anew to work on the refusing files.
    Context ctx(h.con, h.printer, files, h.clock, h.launcher, UtilityTraits());
    h.terminal.Type("1\r1\rAcme\r0\r0\r");
    if (retry) h.terminal.Type("x0\r");  // a key for the notice, then 0 once more
    // The run has no other end here: no key leaves the menu, so the program stops by asking for a
    // key after the last one typed.
    EXPECT_THROW(RunUtility(ctx), ScriptExhausted);
    if (!retry) {
      const std::string notice =
          "RELK.SYS could not be written, nothing was saved.  Key to CONTINUE ...";
      EXPECT_EQ(h.At(1, CentreColumn(notice), static_cast<int>(notice.size())), notice) << h.Dump();
      EXPECT_EQ(h.dir.Read("RELK.SYS"), before);
      EXPECT_EQ(h.At(6, 12, 4), " 14.");  // still on page 2
    } else {
      // The key that answers the notice must also clear its row.
      EXPECT_EQ(h.At(1, 1, 80), std::string(80, ' '));
      EXPECT_EQ(h.At(8, 34, 12), "UTILITY MENU") << h.Dump();
      // The edit outlives the failed save: a second 0 is enough, and the name is not typed again.
      EXPECT_EQ(Saved(h).COMPANY, PadTo("Acme", 30));
    }
  }
}

}  // namespace
}  // namespace relk
