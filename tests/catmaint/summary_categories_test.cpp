/*
 * Drives the summary category screen with scripted keys and checks both what it draws and the
 * bytes it leaves in SUMMARY.CAT. Most tests lay a file with PutData, run from the menu, and
 * compare the whole file, so a change to an untouched record also fails. RunTo stops where the
 * keys end, which lets a test look at a prompt or notice. RunToRelk goes on until the program
 * hands back to RELK, so the saved file can be read. The last test calls SummaryCategories
 * directly, on a file system that refuses to read the file.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "catmaint/state.h"
#include "catmaint/summary_categories.h"
#include "catmaint/traits.h"
#include "tests/catmaint/catmaint_fixture.h"

namespace relk {
namespace {

using test::CatMaint;
using test::DefaultSummaryNames;
using test::kEnter;
using test::kEsc;
using test::Pad;
using test::SumBytes;
using test::SummaryFile;

// Summary categories as stored, one record per entry.
std::string Summary(const std::vector<std::string>& records) {
  // Records are joined with no separator, so record i starts at byte 29 * i.
  std::string s;
  for (const std::string& r : records) s += r;
  return s;
}

// Kept as separate records so that a test can replace one before joining them. Screen line n is
// entry n - 1.
std::vector<std::string> DefaultRecords() {
  std::vector<std::string> r;
  for (const std::string& n : DefaultSummaryNames()) r.push_back(SumBytes(n));
  return r;
}

// No SUMMARY.CAT is laid here, so the 23 records (667 bytes) must come from the program, and they
// must be on disk before the first prompt is answered.
TEST(SummaryCategories, FirstUseCreatesTheDefaultsAndShowsThem) {
  CatMaint h;
  h.RunTo("1" + kEnter);  // at "Line to Change (0 = DONE): "
  EXPECT_EQ(h.Data("SUMMARY.CAT"), SummaryFile(DefaultSummaryNames()));

  EXPECT_EQ(h.At(4, 28, 25), "CHANGE SUMMARY CATEGORIES");
  EXPECT_EQ(h.con.At(5, 4).ch, 220);
  EXPECT_EQ(h.con.At(5, 76).ch, 220);
  EXPECT_EQ(h.con.At(22, 4).ch, 223);
  EXPECT_EQ(h.con.At(12, 76).ch, 222);
  EXPECT_EQ(h.At(7, 10, 17), "INCOME CATEGORIES");
  EXPECT_EQ(h.At(7, 45, 17), "CHARGE CATEGORIES");
  EXPECT_EQ(h.At(15, 10, 17), "CHARGE CATEGORIES");

  struct Line {
    int row, col;
    std::string number, name;
  };
  // These lines sit at the edges of the blocks: 1 to 6, 7 to 11, 12 to 20 and 21 to 23. The last
  // block is numbered without a point.
  const Line lines[] = {
      {8, 6, " 1. ", "PAYMENTS"},
      {9, 6, " 2. ", "TAXABLE SALES"},
      {13, 6, " 6. ", "APPLIED CREDITS"},
      {16, 6, " 7. ", ""},
      {20, 6, "11. ", ""},
      {8, 41, "12. ", ""},
      {16, 41, "20. ", ""},
      {18, 41, "21  ", ""},
      {20, 41, "23  ", ""},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.number);
    EXPECT_EQ(h.At(l.row, l.col, 4), l.number);
    EXPECT_EQ(h.Fg(l.row, l.col + 1), 14);
    EXPECT_EQ(h.At(l.row, l.col + 4, 20), Pad(l.name, 20));
    EXPECT_EQ(h.At(l.row, l.col + 24, 9), "     0.00");
    EXPECT_EQ(h.Fg(l.row, l.col + 32), 15);
  }
  // The prompt text is 27 characters from column 6, so the two-digit field covers columns 33 and
  // 34 and the default 0 stands right-aligned in 34.
  EXPECT_EQ(h.At(23, 6, 29), "Line to Change (0 = DONE):  0");
  EXPECT_EQ(h.Bg(23, 34), 3);

  CatMaint done;
  done.RunToRelk("1" + kEnter + kEnter + kEnter);  // 0 saves; Enter leaves
  EXPECT_EQ(done.Data("SUMMARY.CAT"), SummaryFile(DefaultSummaryNames()));
}

TEST(SummaryCategories, RestrictedLineOneKeepsItsName) {
  CatMaint h;
  h.PutData("SUMMARY.CAT", SummaryFile(DefaultSummaryNames()));
  h.RunTo("1" + kEnter + "1" + kEnter);
  const int c = 16;
  EXPECT_EQ(h.At(6, c, 48), "This summary category has amounts assigned to it");
  EXPECT_EQ(h.At(7, c, 48), "or is restricted and should not be changed until");
  EXPECT_EQ(h.At(8, c, 47), "after End of Year processing is performed.  Any");
  EXPECT_EQ(h.At(9, c, 46), "changes may confuse the audit trail.  If it is");
  EXPECT_EQ(h.At(10, c, 39), "restricted you may not change its name.");
  EXPECT_EQ(h.At(12, c, 42), "Do you really want to change it (Y or N):N");

  // After "Y" only the amount is offered.
  CatMaint y;
  y.PutData("SUMMARY.CAT", SummaryFile(DefaultSummaryNames()));
  y.RunTo("1" + kEnter + "1" + kEnter + "y" + kEnter);
  EXPECT_EQ(y.con.Row(), 8);
  EXPECT_EQ(y.con.Col(), 30);
  EXPECT_EQ(y.At(8, 10, 20), Pad("PAYMENTS", 20));

  CatMaint saved;
  saved.PutData("SUMMARY.CAT", SummaryFile(DefaultSummaryNames()));
  saved.RunToRelk("1" + kEnter + "1" + kEnter + "Y" + kEnter + "12.5" + kEnter + "0" + kEnter +
                  kEnter);
  std::vector<std::string> want = DefaultRecords();
  want[0] = SumBytes("PAYMENTS", 12.5);
  EXPECT_EQ(saved.Data("SUMMARY.CAT"), Summary(want));

  // "N" (the default) changes nothing.
  CatMaint no;
  no.PutData("SUMMARY.CAT", SummaryFile(DefaultSummaryNames()));
  // The last Enter accepts the "N" already in the field, which leads straight back to the line
  // prompt.
  no.RunTo("1" + kEnter + "1" + kEnter + kEnter);
  EXPECT_EQ(no.At(23, 6, 27), "Line to Change (0 = DONE): ");
  EXPECT_EQ(no.At(8, 30, 9), "     0.00");
}

TEST(SummaryCategories, UnrestrictedRenameInLowerCaseIsStoredInCapitals) {
  CatMaint shown;
  shown.PutData("SUMMARY.CAT", SummaryFile(DefaultSummaryNames()));
  // Line 9 (not used, amount 0) is edited at once: name, then amount.
  shown.RunTo("1" + kEnter + "9" + kEnter + "misc fees" + kEnter + "3.25" + kEnter);
  EXPECT_EQ(shown.At(18, 10, 20), Pad("MISC FEES", 20));
  EXPECT_EQ(shown.Fg(18, 10), 15);
  EXPECT_EQ(shown.At(18, 30, 9), "     3.25");

  // Escape at the line prompt saves too.
  CatMaint h;
  h.PutData("SUMMARY.CAT", SummaryFile(DefaultSummaryNames()));
  h.RunToRelk("1" + kEnter + "9" + kEnter + "misc fees" + kEnter + "3.25" + kEnter + kEsc + kEnter);
  std::vector<std::string> want = DefaultRecords();
  want[8] = SumBytes("MISC FEES", 3.25);
  EXPECT_EQ(h.Data("SUMMARY.CAT"), Summary(want));
}

TEST(SummaryCategories, InUseAndRestrictedRulesAndStatusCarried) {
  // Line 12 with an amount and line 21 with status "U": both warn; the
  // status is written back as loaded.
  std::vector<std::string> start = DefaultRecords();
  start[11] = SumBytes("FREIGHT", 10.0, "N");
  start[20] = SumBytes("DISCOUNTS", 3.5, "U");
  start[9] = SumBytes("RENT", 0, "U");
  struct Case {
    const char* name;
    std::string keys;
    std::vector<std::pair<int, std::string>> changed;  // index, record
  };
  const Case cases[] = {
      {"in use, confirmed: name and amount",
       "12" + kEnter + "Y" + kEnter + "shipping" + kEnter + "11" + kEnter,
       {{11, SumBytes("SHIPPING", 11.0, "N")}}},
      {"in use, refused", "12" + kEnter + "N" + kEnter, {}},
      {"in use, escape at the warning", "12" + kEnter + kEsc, {}},
      {"restricted and used: amount only",
       "21" + kEnter + "y" + kEnter + "4" + kEnter,
       {{20, SumBytes("DISCOUNTS", 4.0, "U")}}},
      {"used by status",
       "10" + kEnter + "Y" + kEnter + "lease" + kEnter + kEnter,
       {{9, SumBytes("LEASE", 0, "U")}}},
      {"escape at the name keeps name and amount", "9" + kEnter + "abc" + kEsc, {}},
      {"escape at the amount keeps the new name",
       "9" + kEnter + "abc" + kEnter + "7" + kEsc,
       {{8, SumBytes("ABC")}}},
      {"out of range asks again", "24" + kEnter + "99" + kEnter, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatMaint h;
    h.PutData("SUMMARY.CAT", Summary(start));
    h.RunToRelk("1" + kEnter + c.keys + "0" + kEnter + kEnter);
    // A case with no changed entries expects the file to equal the start byte for byte.
    std::vector<std::string> want = start;
    for (const auto& [i, rec] : c.changed) want[static_cast<size_t>(i)] = rec;
    EXPECT_EQ(h.Data("SUMMARY.CAT"), Summary(want));
  }
}

TEST(SummaryCategories, ShortFileIsReportedAndCompletedOnSave) {
  std::vector<std::string> start = DefaultRecords();
  // Ten of the 23 records are left. The edited eighth shows that records already in the file
  // survive the completion.
  start.resize(10);
  start[7] = SumBytes("LATE FEES", 2.0, "U");
  CatMaint h;
  h.PutData("SUMMARY.CAT", Summary(start));
  h.RunTo("1" + kEnter);  // at the notice
  EXPECT_NE(h.Notice().find("SUMMARY.CAT is short"), std::string::npos);
  EXPECT_EQ(h.Data("SUMMARY.CAT"), Summary(start));  // nothing written yet

  CatMaint saved;
  saved.PutData("SUMMARY.CAT", Summary(start));
  saved.RunToRelk("1" + kEnter + " " + "0" + kEnter + kEnter);
  std::vector<std::string> want = DefaultRecords();
  want[7] = SumBytes("LATE FEES", 2.0, "U");
  EXPECT_EQ(saved.Data("SUMMARY.CAT"), Summary(want));
}

TEST(SummaryCategories, AnAmountThatIsNoNumberCanBeEditedOrKept) {
  // A damaged amount counts as in use: the warning, then name and amount.
  std::vector<std::string> start = DefaultRecords();
  // The status is "N", so only the amount can bring up the warning.
  start[9] = SumBytes("DAMAGED", std::nan(""), "N");
  CatMaint kept;
  kept.PutData("SUMMARY.CAT", Summary(start));
  // Enter keeps the name and Escape leaves the amount. The files are compared as bytes, which
  // matters because a NaN never equals itself as a number.
  kept.RunToRelk("1" + kEnter + "10" + kEnter + "y" + kEnter + kEnter + kEsc + "0" + kEnter +
                 kEnter);
  EXPECT_EQ(kept.Data("SUMMARY.CAT"), Summary(start));

  CatMaint typed;
  typed.PutData("SUMMARY.CAT", Summary(start));
  typed.RunToRelk("1" + kEnter + "10" + kEnter + "y" + kEnter + kEnter + "4" + kEnter + "0" +
                  kEnter + kEnter);
  std::vector<std::string> want = start;
  want[9] = SumBytes("DAMAGED", 4.0, "N");
  EXPECT_EQ(typed.Data("SUMMARY.CAT"), Summary(want));
}

TEST(SummaryCategories, MissingDataFolderIsReportedAndNothingWritten) {
  CatMaint h;
  // The folder has to go before the run, since the check is made at the start.
  std::filesystem::remove_all(h.dir.Path() / "DATA");
  // Told at the start, with its line of the system file; a key hands back
  // to RELK before any option.
  h.RunTo("");
  EXPECT_EQ(TrimBlanks(h.Row(7)),
            "The data folder DATA\\ (line 8 of the system file) does not exist");
  EXPECT_EQ(h.terminal.Bells(), 1);
  h.RunToRelk(" 1" + kEnter);
  // The folder must not be created again, either by the message or by the "1" typed after it.
  EXPECT_FALSE(std::filesystem::exists(h.dir.Path() / "DATA"));
}

}  // namespace
}  // namespace relk

namespace relk {
namespace {

// SUMMARY.CAT is on disk but cannot be opened (no read permission for the
// operator; tests run as root, so the refusal is made here).
class UnreadableSummary : public FileSystem {
 public:
  using FileSystem::FileSystem;
  // Matches on the ending because the name may arrive with the data folder in front. Other files,
  // the system file among them, go through to the real file system.
  static bool Hit(std::string_view name) { return name.ends_with("SUMMARY.CAT"); }
  // Reports the file as absent although it is on disk, so code that trusted this answer alone
  // would take it for a first use and write the defaults.
  bool Exists(std::string_view name) const override {
    return !Hit(name) && FileSystem::Exists(name);
  }
  std::optional<uint64_t> Length(std::string_view name) const override {
    if (Hit(name)) return std::nullopt;
    return FileSystem::Length(name);
  }
  std::optional<std::string> ReadAt(std::string_view name, uint64_t offset,
                                    size_t n) const override {
    if (Hit(name)) return std::nullopt;
    return FileSystem::ReadAt(name, offset, n);
  }
};

TEST(SummaryCategories, AFileThatCannotBeReadIsNeverReplacedByTheDefaults) {
  test::CatMaint h;
  std::string stored = test::SummaryFile(test::DefaultSummaryNames());
  // With the defaults stored, overwriting them with the same defaults would go unseen; one changed
  // byte makes the final comparison able to fail.
  stored[0] = 'X';  // not the defaults
  h.PutData("SUMMARY.CAT", stored);
  UnreadableSummary fs(h.dir.Path());
  Context ctx(h.con, h.printer, fs, h.clock, h.launcher, CatMaintTraits());
  // The system file names the data folder, so it is loaded before the screen is called.
  LoadSystemFile(ctx);
  CatMaintState st;
  // Queued before the call, which runs to its end without returning here for more keys.
  h.terminal.Press("x");
  SummaryCategories(ctx, st);
  // Read through the harness and not through the refusing file system, so this sees what is really
  // on disk.
  EXPECT_EQ(h.Data("SUMMARY.CAT"), stored);
  EXPECT_EQ(h.terminal.Bells(), 1);
}

}  // namespace
}  // namespace relk
